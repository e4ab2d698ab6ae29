// The PDF library (libharu), loaded when the first PDF is made. Code that
// makes PDFs includes <hpdf.h> and calls its functions as usual; a function
// not yet listed in pdf_library.cpp is a link error, so add it there.
#pragma once
#include <string>

// Empty once the library is loaded (loading it on the first call); else a
// sentence for the user saying what is missing.
const std::string &pdf_library_missing();
