// Where the tool finds its data files: the working directory when it holds
// language.ini (the source tree, or a folder the user prepared), else the
// installed data folder, with a per-user copy of its language.ini that keeps
// the language choice.
#pragma once

#include <string>

namespace quorvex {

struct DataFolders {
    std::string working;    // the working directory, "" when it cannot be read
    std::string installed;  // the installed data folder, "" when unknown
    std::string user;       // the per-user settings folder, "" when unknown
};

struct DataLocation {
    std::string languageFolder;        // holds the language.ini read and written
    std::string fallbackLanguageFile;  // the installed language.ini behind it, or ""
    std::string pictureFolder;         // holds Halviklogo.png and res/
    bool installed = false;            // found through the installed data folder
};

// Everything in one folder, as in the source tree.
DataLocation InFolder(const std::string& folder);

// 1. The working directory holds an entry named language.ini (of any type)
//    and is no installed data folder: everything there.
// 2. The installed data folder holds language.ini: pictures from there; the
//    language file is the user folder's, copied from the installed one when
//    the user folder has none (an existing copy is never replaced), and the
//    installed file supplies the entries the copy lacks.  When no copy can be
//    made the installed file itself is read (the choice then cannot be kept).
// 3. Otherwise everything in the working directory, where nothing is found.
DataLocation ResolveDataLocation(const DataFolders& folders);

// The installed data folder for the folder of an installed executable
// (bin/ -> share/quorvex/), "" for "".
std::string InstalledDataFolder(const std::string& executableFolder);
// This process's working directory, installed data folder and user folder.
DataFolders CurrentDataFolders();

}  // namespace quorvex
