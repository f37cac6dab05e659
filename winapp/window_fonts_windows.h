// The fonts of the Win32 window.  The template's dialog units are counted in
// its own font (宋体 12 pt, or a face of about its size where that is not
// installed), as the Qt window counts them, so both windows get one size.
// The text font is 15 pixels high at 96 dpi in both languages: Arial for the
// Latin texts, a face with Chinese glyphs for the Chinese ones.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

#include "panel/control_view.h"

namespace quorvex::win {

// The first of faces that is installed; the last one when none is.
std::wstring FirstInstalledFace(std::initializer_list<const wchar_t*> faces);

// The faces each language's text font is looked for in, in order.  On
// Windows the first ones are there; under wine the Debian packages
// fonts-liberation2 and fonts-wqy-microhei give the later ones.
std::wstring LatinFace();
std::wstring ChineseFace();

// A font of face, pixels high (the character height, as a negative lfHeight).
HFONT CreateFaceFont(const std::wstring& face, int pixels, bool bold = false, bool underline = false);
// The template's font at dpi, in which its dialog units are counted.
HFONT CreateTemplateFont(int dpi);
// The text font at dpi: Chinese or Latin.
HFONT CreateTextFont(int dpi, bool chinese);

// The base units of font as the dialog manager counts them: the average
// width of the 52 Latin letters, rounded, and the character height.
Size BaseUnitsOf(HFONT font);

// The size text takes in font, on one line.
SIZE TextExtent(HFONT font, const std::wstring& text);

}  // namespace quorvex::win
