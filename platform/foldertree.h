#pragma once
// The folder tree that stands in for a drive list and a folder list: every folder from the root, names only.
#include <QFileSystemModel>
#include <QTreeView>

// Shows the folders in tree, one name column, sorted; the chosen folder stays in view while the folders arrive.
// The model belongs to the tree.
QFileSystemModel* showFolders(QTreeView& tree);
