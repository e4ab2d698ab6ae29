// How text printouts carry the PC's characters: as UTF-8, mapped as the
// screen shows them (the default, what Unix tools and print queues expect),
// or as the raw bytes of the PC's character set for a printer that wants them.
#pragma once
#include <cstdio>
#include <optional>
#include <string>

enum class PrinterCharset { utf8, cp437 };
extern PrinterCharset printer_charset;  // --printer-charset

// "utf8" (or "utf-8") and "cp437", nothing else.
std::optional<PrinterCharset> parse_printer_charset(const std::string &text);

// A stream over `device` for a text printout in printer_charset: `device`
// itself for cp437, else one that writes each byte to `device` as UTF-8
// (line ends as they are). Closing it with close_charset_stream flushes it
// and leaves `device` open.
std::FILE *charset_stream(std::FILE *device);
// Closes what charset_stream gave (nothing when it is `device` itself).
// False when a write to the device failed.
bool close_charset_stream(std::FILE *stream, std::FILE *device);
