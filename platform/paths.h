#pragma once
// Where the programs keep their files. The program folder is the executable's folder, or TELLURIX_HOME when
// set (tests, read-only installs); language files, ini files and debug logs live there.
#include <QString>

namespace paths {

QString programFolder();
QString programFile(const QString& name);  // programFolder() + "/" + name
QString languageFolder();                  // programFolder() + "/language"
QString defaultDataFolder();               // the home folder's "ProjectData"
QString userConfigFolder();                // TELLURIX_CONFIG_HOME, else the user's config folder + "/Tellurix"

}  // namespace paths
