#include "platform/foldertree.h"

#include <QHeaderView>

QFileSystemModel* showFolders(QTreeView& tree)
{
    auto* model = new QFileSystemModel(&tree);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model->setRootPath(QStringLiteral("/"));
    tree.setModel(model);
    for (int c = 1; c < model->columnCount(); ++c)
        tree.hideColumn(c);
    tree.header()->hide();
    tree.setSortingEnabled(true);
    tree.sortByColumn(0, Qt::AscendingOrder);
    // The folders are sorted as they arrive: keep the chosen one in view.
    QObject::connect(model, &QFileSystemModel::layoutChanged, &tree, [&tree] { tree.scrollTo(tree.currentIndex()); });
    return model;
}
