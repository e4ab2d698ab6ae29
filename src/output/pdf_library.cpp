// libharu loaded at run time: the program does not link the PDF library, so
// a run that makes no PDF never loads it (nor libpng and zlib behind it).
// Each libharu function the program calls is defined here under its own
// name and forwards to the library, opened with dlopen on the first call.
#include "output/pdf_library.h"

#include <dlfcn.h>
#include <hpdf.h>

#include <mutex>
#include <type_traits>

namespace {

// The names the library goes by: the versioned one a Debian machine with
// libhpdf-2.3.0 installed has, then the development link.
constexpr const char *kLibraryNames[] = {"libhpdf-2.3.0.so", "libhpdf.so"};

struct Library {
  void *handle = nullptr;
  std::string missing;
};

const Library &library() {
  static const Library lib = [] {
    Library l;
    for (const char *name : kLibraryNames)
      if ((l.handle = dlopen(name, RTLD_NOW | RTLD_LOCAL))) return l;
    l.missing = "PDF files need the libharu library (Debian package libhpdf-2.3.0), which is not installed";
    return l;
  }();
  return lib;
}

void *symbol(const char *name) {
  const Library &lib = library();
  return lib.handle ? dlsym(lib.handle, name) : nullptr;
}

// What a call returns when the library is missing: no object, nothing done.
// Only HPDF_New can be reached then (every other call needs its document).
template <typename R>
R unavailable() {
  if constexpr (std::is_void_v<R>) return;
  else if constexpr (std::is_pointer_v<R>) return nullptr;
  else return R{};
}

}  // namespace

const std::string &pdf_library_missing() { return library().missing; }

// Every libharu function the program uses: its result, name, parameters and
// the arguments passed on. A definition whose parameters differ from the
// library's header does not compile.
#define PDF_CALLS(X)                                                                                     \
  X(HPDF_Doc, HPDF_New, (HPDF_Error_Handler a, void *b), (a, b))                                         \
  X(void, HPDF_Free, (HPDF_Doc a), (a))                                                                  \
  X(HPDF_STATUS, HPDF_SetCompressionMode, (HPDF_Doc a, HPDF_UINT b), (a, b))                             \
  X(HPDF_Font, HPDF_GetFont, (HPDF_Doc a, const char *b, const char *c), (a, b, c))                      \
  X(HPDF_Page, HPDF_AddPage, (HPDF_Doc a), (a))                                                          \
  X(HPDF_STATUS, HPDF_Page_SetWidth, (HPDF_Page a, HPDF_REAL b), (a, b))                                 \
  X(HPDF_STATUS, HPDF_Page_SetHeight, (HPDF_Page a, HPDF_REAL b), (a, b))                                \
  X(HPDF_STATUS, HPDF_Page_BeginText, (HPDF_Page a), (a))                                                \
  X(HPDF_STATUS, HPDF_Page_EndText, (HPDF_Page a), (a))                                                  \
  X(HPDF_STATUS, HPDF_Page_SetFontAndSize, (HPDF_Page a, HPDF_Font b, HPDF_REAL c), (a, b, c))           \
  X(HPDF_STATUS, HPDF_Page_TextOut, (HPDF_Page a, HPDF_REAL b, HPDF_REAL c, const char *d), (a, b, c, d)) \
  X(HPDF_STATUS, HPDF_SaveToStream, (HPDF_Doc a), (a))                                                   \
  X(HPDF_UINT32, HPDF_GetStreamSize, (HPDF_Doc a), (a))                                                  \
  X(HPDF_STATUS, HPDF_ReadFromStream, (HPDF_Doc a, HPDF_BYTE *b, HPDF_UINT32 *c), (a, b, c))            \
  X(HPDF_STATUS, HPDF_UseUTFEncodings, (HPDF_Doc a), (a))                                                \
  X(HPDF_STATUS, HPDF_SetCurrentEncoder, (HPDF_Doc a, const char *b), (a, b))                            \
  X(const char *, HPDF_LoadTTFontFromFile, (HPDF_Doc a, const char *b, HPDF_BOOL c), (a, b, c))          \
  X(HPDF_TextWidth, HPDF_Font_TextWidth, (HPDF_Font a, const HPDF_BYTE *b, HPDF_UINT c), (a, b, c))      \
  X(HPDF_STATUS, HPDF_SetInfoAttr, (HPDF_Doc a, HPDF_InfoType b, const char *c), (a, b, c))              \
  X(HPDF_STATUS, HPDF_Page_SetRGBFill, (HPDF_Page a, HPDF_REAL b, HPDF_REAL c, HPDF_REAL d), (a, b, c, d)) \
  X(HPDF_STATUS, HPDF_Page_SetRGBStroke, (HPDF_Page a, HPDF_REAL b, HPDF_REAL c, HPDF_REAL d), (a, b, c, d)) \
  X(HPDF_STATUS, HPDF_Page_SetLineWidth, (HPDF_Page a, HPDF_REAL b), (a, b))                             \
  X(HPDF_STATUS, HPDF_Page_SetDash, (HPDF_Page a, const HPDF_UINT16 *b, HPDF_UINT c, HPDF_UINT d), (a, b, c, d)) \
  X(HPDF_STATUS, HPDF_Page_MoveTo, (HPDF_Page a, HPDF_REAL b, HPDF_REAL c), (a, b, c))                   \
  X(HPDF_STATUS, HPDF_Page_LineTo, (HPDF_Page a, HPDF_REAL b, HPDF_REAL c), (a, b, c))                   \
  X(HPDF_STATUS, HPDF_Page_ClosePath, (HPDF_Page a), (a))                                                \
  X(HPDF_STATUS, HPDF_Page_Fill, (HPDF_Page a), (a))                                                     \
  X(HPDF_STATUS, HPDF_Page_Stroke, (HPDF_Page a), (a))                                                   \
  X(HPDF_STATUS, HPDF_Page_SetTextRenderingMode, (HPDF_Page a, HPDF_TextRenderingMode b), (a, b))         \
  X(HPDF_STATUS, HPDF_SetInfoDateAttr, (HPDF_Doc a, HPDF_InfoType b, HPDF_Date c), (a, b, c))            \
  X(HPDF_STATUS, HPDF_SetPageMode, (HPDF_Doc a, HPDF_PageMode b), (a, b))                                \
  X(HPDF_Encoder, HPDF_GetEncoder, (HPDF_Doc a, const char *b), (a, b))                                  \
  X(HPDF_Outline, HPDF_CreateOutline, (HPDF_Doc a, HPDF_Outline b, const char *c, HPDF_Encoder d), (a, b, c, d)) \
  X(HPDF_STATUS, HPDF_Outline_SetOpened, (HPDF_Outline a, HPDF_BOOL b), (a, b))                          \
  X(HPDF_STATUS, HPDF_Outline_SetDestination, (HPDF_Outline a, HPDF_Destination b), (a, b))              \
  X(HPDF_Destination, HPDF_Page_CreateDestination, (HPDF_Page a), (a))                                   \
  X(HPDF_STATUS, HPDF_Destination_SetFitH, (HPDF_Destination a, HPDF_REAL b), (a, b))                    \
  X(HPDF_Annotation, HPDF_Page_CreateLinkAnnot, (HPDF_Page a, HPDF_Rect b, HPDF_Destination c), (a, b, c)) \
  X(HPDF_STATUS, HPDF_LinkAnnot_SetBorderStyle, (HPDF_Annotation a, HPDF_REAL b, HPDF_UINT16 c, HPDF_UINT16 d), (a, b, c, d))

#define PDF_FORWARD(result, name, params, args)                                        \
  extern "C" result name params {                                                      \
    static const auto call = reinterpret_cast<decltype(&::name)>(symbol(#name));       \
    if (!call) return unavailable<result>();                                           \
    return call args;                                                                  \
  }
PDF_CALLS(PDF_FORWARD)
