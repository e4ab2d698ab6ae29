// The document's capitals for the plan's narratives.
#include "report/prose.h"

#include <array>
#include <string_view>

#include "report/figures.h"

namespace {

bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool lower(char c) { return c >= 'a' && c <= 'z'; }
bool letter(char c) { return lower(c) || (c >= 'A' && c <= 'Z'); }

// Words a full stop follows without ending the sentence.
constexpr std::array<std::string_view, 18> kAbbreviations = {
    "mr", "mrs", "ms", "dr", "st", "jr", "sr", "inc", "co", "corp", "ltd", "vs", "etc", "approx", "no", "ave", "mt", "ft"};

bool abbreviation(std::string_view word) {
  for (std::string_view a : kAbbreviations) {
    if (a.size() != word.size()) continue;
    bool same = true;
    for (size_t i = 0; i < a.size() && same; ++i) same = (word[i] | 0x20) == a[i];
    if (same) return true;
  }
  return false;
}

// True when the word ends its sentence: it ends in a full stop, a question
// or an exclamation mark (a closing quote or bracket may follow), and is not
// an address, an abbreviation, an initial or a number.
bool ends_sentence(std::string_view word) {
  while (!word.empty() && (word.back() == '"' || word.back() == '\'' || word.back() == ')')) word.remove_suffix(1);
  if (word.empty()) return false;
  char mark = word.back();
  if (mark != '.' && mark != '!' && mark != '?') return false;
  word.remove_suffix(1);
  while (!word.empty() && (word.front() == '"' || word.front() == '\'' || word.front() == '(')) word.remove_prefix(1);
  if (mark != '.') return true;
  if (word.empty()) return false;
  for (char c : word)
    if (c == '.' || c == '@' || c == '/' || c == ':') return false;  // e.g., U.S., a.m., an address
  if (word.size() == 1 && letter(word[0])) return false;             // an initial
  return !abbreviation(word);
}

// "i", "i'm", "i've", "i'll", "i'd": the word "I".
bool pronoun(std::string_view word) {
  if (word.empty() || word[0] != 'i') return false;
  if (word.size() == 1) return true;
  return word[1] == '\'' && (word.substr(2) == "m" || word.substr(2) == "ve" || word.substr(2) == "ll" ||
                             word.substr(2) == "d");
}

}  // namespace

std::string sentence_capitals(std::string text) {
  bool after_end = false;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && blank(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && !blank(text[end])) ++end;
    if (end == at) break;
    std::string_view word(text.data() + at, end - at);
    // The first letter of a sentence, after any opening quote or bracket.
    size_t first = at;
    while (first < end && (text[first] == '"' || text[first] == '\'' || text[first] == '(')) ++first;
    if ((after_end || pronoun(word)) && first < end && lower(text[first])) text[first] = static_cast<char>(text[first] - 32);
    after_end = ends_sentence(word);
    at = end;
  }
  return text;
}

std::string report_narrative(const TextBlock &text) {
  std::string_view typed = field_text(text, sizeof(TextBlock));
  std::string capitals = sentence_capitals(std::string(typed));
  return plan_text(capitals.c_str(), capitals.size() + 1);
}
