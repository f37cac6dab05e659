// Qt's own texts (the standard buttons of message boxes, the file dialogs)
// in the window's language, from the translations Qt ships.
#pragma once

#include <QString>

namespace quorvex::app {

// Installs Qt's Chinese translation when chinese is set and removes it
// otherwise; switching back and forth at run time is fine.  True when Qt's
// texts now follow the request (false: the translation could not be loaded,
// Qt's texts stay English).
bool ApplyQtTranslation(bool chinese);

// The folder Qt's translations are loaded from.
QString QtTranslationsFolder();

}  // namespace quorvex::app
