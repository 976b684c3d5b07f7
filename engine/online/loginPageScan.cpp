/*
 * Reads a login page's title and the value attributes of a fixed set of ids out of its HTML,
 * without building a document. One position runs forward through the page from '<' to '<':
 * comments are skipped, each start tag has its attributes read, and the first title or a known id
 * is stored. Attribute values stay views into the page until they are stored, when entities and
 * UTF-8 are turned into single-byte text under the cap.
 */
#include "online/loginPageScan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace
{
bool isSpace(char c)
{
   return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The prefix must be in lower case, as only the text is lowered, and `at` must not pass the text's
// end, or the subtraction wraps.
bool startsWithNoCase(std::string_view text, size_t at, std::string_view prefix)
{
   if (text.size() - at < prefix.size())
      return false;
   for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i])
         return false;
   return true;
}

size_t findNoCase(std::string_view text, size_t from, std::string_view needle)
{
   for (size_t at = from; at < text.size(); ++at)
      if (startsWithNoCase(text, at, needle))
         return at;
   return std::string_view::npos;
}

void appendCapped(std::string& out, char c)
{
   if (out.size() < LoginPageScan::MaxTextBytes)
      out += c;
}

/// The character an entity names (the text after '&'), and its length; 0 when it is none
/// this reader knows (the '&' then stands for itself).
std::pair<unsigned, size_t> readEntity(std::string_view text, size_t at)
{
   static const std::array<std::pair<std::string_view, unsigned>, 5> named = {
      {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}}};
   for (const auto& [name, code] : named)
      if (text.substr(at, name.size()) == name)
         return {code, name.size()};
   if (at >= text.size() || text[at] != '#')
      return {0, 0};
   size_t end = at + 1;
   unsigned code = 0;
   const bool hex = end < text.size() && (text[end] == 'x' || text[end] == 'X');
   end += hex;
   const size_t digits = end;
   // Eight digits fit an unsigned in either base; a ninth leaves the loop short of the ';' and the
   // entity is rejected.
   for (; end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])) && end - digits < 8; ++end)
   {
      const char c = text[end];
      if (!hex && !std::isdigit(static_cast<unsigned char>(c)))
         break;
      // For "#x41;" this gives 4, then 4 * 16 + 1 = 65, the letter A, with a length of 5.
      code = code * (hex ? 16 : 10) + unsigned(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
   }
   if (end == digits || end >= text.size() || text[end] != ';')
      return {0, 0};
   // Code 0 becomes a space, so that no entity puts a NUL into the text.
   return {code == 0 ? ' ' : code, end + 1 - at};
}

/// The raw text made a narrow text: entities undone, UTF-8 characters above 255 (and
/// bytes that are no UTF-8) a space each, cut at the cap.
std::string narrow(std::string_view raw)
{
   std::string out;
   for (size_t at = 0; at < raw.size() && out.size() < LoginPageScan::MaxTextBytes;)
   {
      const unsigned char c = static_cast<unsigned char>(raw[at]);
      if (c == '&')
      {
         // Length 0 falls through to the plain case, which writes the '&' itself.
         const auto [code, length] = readEntity(raw, at + 1);
         if (length)
         {
            appendCapped(out, code > 255 ? ' ' : char(code));
            at += 1 + length;
            continue;
         }
      }
      if (c < 0x80)
      {
         appendCapped(out, char(c));
         ++at;
         continue;
      }
      // A two-byte sequence below 256 keeps its character; anything else is one space.
      if ((c == 0xC2 || c == 0xC3) && at + 1 < raw.size() && (static_cast<unsigned char>(raw[at + 1]) & 0xC0) == 0x80)
      {
         // The bytes C3 A9 give 0xC0 | 0x29 = 0xE9.
         appendCapped(out, char(((c & 0x03) << 6) | (static_cast<unsigned char>(raw[at + 1]) & 0x3F)));
         at += 2;
         continue;
      }
      appendCapped(out, ' ');
      // Skips the continuation bytes, so that E2 82 AC yields one space and not three.
      for (++at; at < raw.size() && (static_cast<unsigned char>(raw[at]) & 0xC0) == 0x80; ++at)
      {
      }
   }
   return out;
}

std::string trimmed(std::string text)
{
   size_t begin = 0, end = text.size();
   while (begin < end && isSpace(text[begin]))
      ++begin;
   while (end > begin && isSpace(text[end - 1]))
      --end;
   return text.substr(begin, end - begin);
}

/// One start tag's id and value attributes; `at` is past the tag name, and is left past
/// the tag's '>' (or at the page's end).
struct TagAttributes
{
   // Views into the page, valid while its text lives; an attribute without '=' is present with an
   // empty value.
   std::optional<std::string_view> id;
   std::optional<std::string_view> value;
};

TagAttributes readAttributes(std::string_view html, size_t& at)
{
   TagAttributes found;
   while (at < html.size())
   {
      while (at < html.size() && (isSpace(html[at]) || html[at] == '/'))
         ++at;
      if (at >= html.size())
         break;
      if (html[at] == '>')
      {
         ++at;
         break;
      }
      const size_t nameStart = at;
      // A stray '=' leaves the name empty, but the branch below steps over it, so each pass
      // advances.
      while (at < html.size() && !isSpace(html[at]) && html[at] != '=' && html[at] != '>' && html[at] != '/')
         ++at;
      const std::string_view name = html.substr(nameStart, at - nameStart);
      while (at < html.size() && isSpace(html[at]))
         ++at;
      std::optional<std::string_view> value;
      if (at < html.size() && html[at] == '=')
      {
         ++at;
         while (at < html.size() && isSpace(html[at]))
            ++at;
         if (at < html.size() && (html[at] == '"' || html[at] == '\''))
         {
            const char quote = html[at++];
            // With no closing quote the value runs to the page's end.
            const size_t end = std::min(html.find(quote, at), html.size());
            value = html.substr(at, end - at);
            at = end < html.size() ? end + 1 : end;
         }
         else
         {
            const size_t start = at;
            // A '/' does not end an unquoted value, so value=a/b stays whole.
            while (at < html.size() && !isSpace(html[at]) && html[at] != '>')
               ++at;
            value = html.substr(start, at - start);
         }
      }
      else
         value = std::string_view();
      // The length test turns the prefix match into a whole-name match; the first of repeated
      // attributes wins.
      if (name.size() == 2 && startsWithNoCase(name, 0, "id") && !found.id)
         found.id = value;
      else if (name.size() == 5 && startsWithNoCase(name, 0, "value") && !found.value)
         found.value = value;
   }
   return found;
}

using ResultField = std::optional<std::string> LoginPageScan::*;
// Pairs an element id, matched with its exact case, with the field that receives its value.
constexpr std::array<std::pair<std::string_view, ResultField>, 6> ResultFields = {
      {{"MP_result", &LoginPageScan::result},
       {"MP_message", &LoginPageScan::message},
       {"MP_token", &LoginPageScan::token},
       {"MP_host", &LoginPageScan::host},
       {"MP_port", &LoginPageScan::port},
   {"MP_proxy", &LoginPageScan::proxy}}};
} // namespace

LoginPageScan scanLoginPage(std::string_view html)
{
   LoginPageScan scan;
   bool titleSeen = false;
   std::array<bool, ResultFields.size()> idSeen{};
   size_t at = 0;
   while ((at = html.find('<', at)) != std::string_view::npos)
   {
      ++at;
      if (html.substr(at, 3) == "!--")
      {
         // An unclosed comment swallows the rest of the page.
         const size_t end = html.find("-->", at + 3);
         at = end == std::string_view::npos ? html.size() : end + 3;
         continue;
      }
      // End tags and declarations have no letter after the '<', so the search goes on from here.
      if (at >= html.size() || !std::isalpha(static_cast<unsigned char>(html[at])))
         continue;
      const size_t nameStart = at;
      while (at < html.size() && std::isalnum(static_cast<unsigned char>(html[at])))
         ++at;
      const std::string_view tagName = html.substr(nameStart, at - nameStart);
      const TagAttributes attributes = readAttributes(html, at);
      if (!titleSeen && tagName.size() == 5 && startsWithNoCase(tagName, 0, "title"))
      {
         titleSeen = true;
         // Markup inside the title is taken as text. The position stops at the "</title", whose
         // '<' the next pass finds and passes over as an end tag.
         const size_t end = std::min(findNoCase(html, at, "</title"), html.size());
         scan.title = trimmed(narrow(html.substr(at, end - at)));
         at = end;
         continue;
      }
      if (!attributes.id)
         continue;
      // Only the first element with an id counts, as the document's lookup by id finds it.
      for (size_t i = 0; i < ResultFields.size(); ++i)
         if (ResultFields[i].first == *attributes.id && !idSeen[i])
         {
            // Marked even when the element has no value attribute: the field is then left as it
            // was, and a later element with the same id cannot fill it.
            idSeen[i] = true;
            if (attributes.value)
               scan.*ResultFields[i].second = narrow(*attributes.value);
         }
   }
   return scan;
}
