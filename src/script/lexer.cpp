// The lexer: tokens cut from the current line on demand, and the decoding of
// string literals in place.
#include "script/lexer.h"

#include "script/engine.h"

namespace script {

namespace {

constexpr uint8_t kQuote = '\'';

uint8_t UpCase(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

void SetLastToken(ScriptContext& c, std::string_view text) { c.lastToken.Assign(text.substr(0, kLastTokenLength)); }

int DigitValue(uint8_t c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

}  // namespace

bool IsDelimiter(uint8_t c) {
  if (c <= 0x20) return true;
  switch (c) {
    case ',': case '(': case ')': case ':': case ';': case '<': case '=': case '>': case '?': case '{': case '}':
      return true;
    default:
      return false;
  }
}

void NextToken(ScriptEngine& engine, ShortString& token) {
  ScriptContext& c = engine.context;
  const ShortString& line = c.lineText;
  const int length = line.Length();
  token.Clear();
  while (c.position <= length && line.At(c.position) <= 0x20) ++c.position;
  c.column = c.position;
  if (c.position > length) {
    c.lastToken = "[EOLN]";
    return;
  }
  uint8_t ch = UpCase(line.At(c.position));
  if (IsDelimiter(ch)) {
    if (ch == ';') {  // the rest of the line is a comment; the position stays put
      c.lastToken = "[EOLN]";
      return;
    }
    token.Append(ch);
    c.lastToken = token;
    ++c.position;
    return;
  }
  while (c.position <= length) {
    ch = UpCase(line.At(c.position));
    if (IsDelimiter(ch)) break;
    token.Append(ch);
    ++c.position;
    if (ch != kQuote) continue;
    // A quoted section: verbatim up to a quote that is not doubled.
    while (c.position <= length) {
      const uint8_t q = line.At(c.position++);
      token.Append(q);
      if (q != kQuote) continue;
      if (c.position <= length && line.At(c.position) == kQuote) {
        token.Append(kQuote);
        ++c.position;
        continue;
      }
      break;
    }
  }
  SetLastToken(c, token.view());
}

int DecodeStringLiteral(ShortString& text) {
  const int length = text.Length();
  int read = 1;
  int write = 1;
  while (read <= length) {
    const int start = read;
    const uint8_t c = text.At(read);
    if (c == kQuote) {
      ++read;
      bool closed = false;
      while (read <= length) {
        const uint8_t q = text.At(read);
        if (q == kQuote) {
          if (read + 1 <= length && text.At(read + 1) == kQuote) {
            text.Set(write++, kQuote);
            read += 2;
            continue;
          }
          ++read;
          closed = true;
          break;
        }
        text.Set(write++, q);
        ++read;
      }
      if (!closed) return start;
    } else if (c == '#') {
      ++read;
      int base = 10;
      if (read <= length && text.At(read) == '$') {
        base = 16;
        ++read;
      } else if (read <= length && text.At(read) == '%') {
        base = 2;
        ++read;
      }
      int value = 0;
      int digits = 0;
      while (read <= length) {
        const int d = DigitValue(text.At(read), base);
        if (d < 0) break;
        value = (value * base + d) & 0xFF;
        ++digits;
        ++read;
      }
      if (digits == 0) return start;
      text.Set(write++, static_cast<uint8_t>(value));
    } else {
      return start;
    }
  }
  text.Truncate(write - 1);
  return 0;
}

}  // namespace script
