// The comma-list splitter on long lists: a macro chain of 1 MB, as fuzzing found it, comes back whole and in
// order through the toolbox's reader; splitting leaves the caller's other copies of the list as they were.
#include "viewer/settings/viewerfixture.h"

#include "viewer/analysis/engine/macrofile.h"
#include "viewer/eventdata/global.h"
#include "viewer/settings/ini.h"

#include <QDir>

namespace {

class CommaList : public ViewerTest {};

TEST_F(CommaList, AMacroChainOfOneMegabyteReadsWhole)
{
    constexpr int entries = 170'000;
    QStringList tokens;
    QByteArray value;
    for (int i = 0; i < entries; ++i) {
        tokens << QStringLiteral("2 %1").arg(100 + i % 900);
        value += tokens.back().toLatin1() + ',';
    }
    ASSERT_GE(value.size(), 1'000'000);
    Global::macroDir = path("macro");
    QDir(home()).mkpath("macro");
    writeFile(path("macro/long chain"), "[main]\r\nversion=1\r\n[op]\r\n0=" + value + "\r\n1=0,1,\r\n");

    const auto chains = toolbox_::readMacro("long chain");
    ASSERT_EQ(chains[0].size(), std::size_t(entries));
    for (std::size_t i = 0; i < chains[0].size(); ++i)
        if (chains[0][i].token != tokens[qsizetype(i)])
            FAIL() << "entry " << i << ": " << chains[0][i].token.toStdString();
    EXPECT_EQ(chains[0].back().text, "Low pass filter " + tokens.back().mid(2));
    ASSERT_EQ(chains[1].size(), 2u);
    EXPECT_EQ(chains[1][1].token, "1");
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(CommaList, SplittingLeavesOtherCopiesOfTheListAlone)
{
    const QString list = QStringLiteral("a,bb,,c");
    QString rest = list;
    QString element;
    QStringList elements;
    while (extraGraph_::extractCommaElem(rest, element))
        elements << element;
    EXPECT_EQ(elements, (QStringList{"a", "bb"}));  // the empty element ends the list
    EXPECT_EQ(rest, "c");
    EXPECT_EQ(list, "a,bb,,c");
    EXPECT_TRUE(extraGraph_::extractCommaElem(rest, element));
    EXPECT_EQ(element, "c");
    EXPECT_TRUE(rest.isEmpty());
    EXPECT_FALSE(extraGraph_::extractCommaElem(rest, element));
}

}  // namespace
