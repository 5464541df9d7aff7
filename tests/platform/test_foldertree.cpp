// The folder tree in place of the drive and folder lists: folders only, one name column.
#include "platform/foldertree.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(FolderTree, ShowsFoldersOnlyByName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("b-folder/inner"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("a-folder"));
    QFile file(dir.filePath("event.tellurix"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QTreeView tree;
    QFileSystemModel* model = showFolders(tree);
    ASSERT_EQ(tree.model(), model);
    EXPECT_EQ(model->parent(), &tree) << "the model goes with the tree";
    EXPECT_TRUE(tree.header()->isHidden());
    for (int c = 1; c < model->columnCount(); ++c)
        EXPECT_TRUE(tree.isColumnHidden(c)) << c;
    EXPECT_FALSE(tree.isColumnHidden(0));

    const QModelIndex folder = model->index(dir.path());
    ASSERT_TRUE(folder.isValid());
    tree.setCurrentIndex(folder);
    model->fetchMore(folder);
    // The model fills a folder in the background; wait until it has listed both.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(folder) == 2; }, 120000));
    model->sort(0, Qt::AscendingOrder);
    EXPECT_EQ(model->index(0, 0, folder).data().toString(), "a-folder");
    EXPECT_EQ(model->index(1, 0, folder).data().toString(), "b-folder") << "the file is not listed";
}

}  // namespace
