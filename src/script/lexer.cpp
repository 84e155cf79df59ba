// The lexer: tokens cut from the current line on demand, and the decoding of
// string literals in place.
#include "script/lexer.h"

#include <algorithm>
#include <cstring>

#include "script/engine.h"
#include "script/line_cache.h"
#include "script/reserved_words.h"

namespace script {

namespace {

constexpr uint8_t kQuote = '\'';

uint8_t UpCase(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

// Byte by byte: a call to copy a few bytes costs more than the copy.
void SetLastToken(ScriptContext& c, const ShortString& token) {
  const int n = std::min<int>(token.Length(), kLastTokenLength);
  c.lastToken.Clear();
  for (int i = 0; i < n; ++i) c.lastToken.Append(token.data()[i]);
}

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

namespace {

void LexToken(ScriptContext& c, ShortString& token) {
  const ShortString& line = c.lineText;
  const uint8_t* text = line.data();  // text[position - 1]: positions count from 1
  const int length = line.Length();
  token.Clear();
  int position = c.position;
  while (position <= length && text[position - 1] <= 0x20) ++position;
  c.position = static_cast<uint16_t>(position);
  c.column = c.position;
  if (position > length) {
    c.lastToken.Assign("[EOLN]");
    return;
  }
  uint8_t ch = UpCase(text[position - 1]);
  if (IsDelimiter(ch)) {
    if (ch == ';') {  // the rest of the line is a comment; the position stays put
      c.lastToken.Assign("[EOLN]");
      return;
    }
    token.Append(ch);
    SetLastToken(c, token);
    c.position = static_cast<uint16_t>(position + 1);
    return;
  }
  while (position <= length) {
    ch = UpCase(text[position - 1]);
    if (IsDelimiter(ch)) break;
    token.Append(ch);
    ++position;
    if (ch != kQuote) continue;
    // A quoted section: verbatim up to a quote that is not doubled.
    while (position <= length) {
      const uint8_t q = text[position++ - 1];
      token.Append(q);
      if (q != kQuote) continue;
      if (position <= length && text[position - 1] == kQuote) {
        token.Append(kQuote);
        ++position;
        continue;
      }
      break;
    }
  }
  c.position = static_cast<uint16_t>(position);
  SetLastToken(c, token);
}

}  // namespace

namespace {

// Appends the token just lexed from position from to the line's record,
// when it is the next one of the line and there is room.
[[gnu::noinline]] void RecordToken(ScriptEngine& engine, CachedLine& line, uint16_t from, const ShortString& token) {
  const ScriptContext& c = engine.context;
  const bool next = line.tokenCount == 0 ? from == 1 : from == line.tokens[line.tokenCount - 1].to;
  if (!next || line.tokenCount == kCachedTokensPerLine || line.textUsed + token.Length() > 255) return;
  CachedToken& t = line.tokens[line.tokenCount++];
  t.from = from;
  t.to = c.position;
  t.column = c.column;
  t.textStart = static_cast<uint8_t>(line.textUsed);
  t.length = token.Length();
  t.statement = LookupStatement(token.view());
  std::memcpy(line.text + line.textUsed, token.data(), token.Length());
  line.textUsed = static_cast<uint16_t>(line.textUsed + token.Length());
  engine.tokenCursor = line.tokenCount;
}

}  // namespace

namespace {

constexpr char kEndOfLineShown[kLastTokenLength + 1] = "[EOLN]";

// Gives the recorded token k again, with the cursor it left.
inline void ReplayToken(ScriptEngine& engine, const CachedLine& line, int k, ShortString& token) {
  ScriptContext& c = engine.context;
  const CachedToken& t = line.tokens[k];
  // The end of the line stays where it is and is asked for again and again.
  engine.tokenCursor = static_cast<uint8_t>(t.from == t.to ? k : k + 1);
  c.position = t.to;
  c.column = t.column;
  const char* text = reinterpret_cast<const char*>(line.text + t.textStart);
  // Texts are only ever read up to their length, so the short ones are
  // copied 20 bytes at once (the line's record has room past its end).
  if (t.length <= kLastTokenLength) token.AssignFixed<kLastTokenLength>(text, t.length);
  else token.Assign(std::string_view(text, t.length));
  if (t.length == 0) c.lastToken.AssignFixed<kLastTokenLength>(kEndOfLineShown, 6);
  else c.lastToken.AssignFixed<kLastTokenLength>(text, t.length);
}

// Everything but the expected token of a cached line: another recorded
// token (a label search restores an older position), a token not recorded
// yet, or a line whose slot went to another line meanwhile.
[[gnu::noinline]] void NextTokenSlow(ScriptEngine& engine, ShortString& token) {
  ScriptContext& c = engine.context;
  if (c.lineKey == 0) {
    LexToken(c, token);
    return;
  }
  CachedLine& line = engine.cachedLines[CachedLineSlot(c.lineKey)];
  if (line.key != c.lineKey) {
    LexToken(c, token);
    return;
  }
  int k = 0;
  while (k < line.tokenCount && line.tokens[k].from != c.position) ++k;
  if (k < line.tokenCount) {
    ReplayToken(engine, line, k, token);
    return;
  }
  const uint16_t from = c.position;
  LexToken(c, token);
  RecordToken(engine, line, from, token);
}

}  // namespace

namespace {

// The expected token of the current line when it is recorded and at most
// 20 bytes long, else null.
inline const CachedToken* ExpectedToken(const ScriptEngine& engine) {
  const ScriptContext& c = engine.context;
  if (c.lineKey == 0) return nullptr;
  const CachedLine& line = engine.cachedLines[CachedLineSlot(c.lineKey)];
  const int k = engine.tokenCursor;
  if (line.key != c.lineKey || k >= line.tokenCount) return nullptr;
  const CachedToken& t = line.tokens[k];
  return t.from == c.position && t.length <= kLastTokenLength ? &t : nullptr;
}

// ReplayToken for the expected token, with no call.
inline void ReplayExpected(ScriptEngine& engine, const CachedToken& t, ShortString& token) {
  ScriptContext& c = engine.context;
  const CachedLine& line = engine.cachedLines[CachedLineSlot(c.lineKey)];
  const int length = t.length;
  engine.tokenCursor = static_cast<uint8_t>(t.from == t.to ? engine.tokenCursor : engine.tokenCursor + 1);
  c.position = t.to;
  c.column = t.column;
  const char* text = reinterpret_cast<const char*>(line.text + t.textStart);
  token.AssignFixed<kLastTokenLength>(text, length);
  if (length == 0) c.lastToken.AssignFixed<kLastTokenLength>(kEndOfLineShown, 6);
  else c.lastToken.AssignFixed<kLastTokenLength>(text, length);
}

}  // namespace

void NextToken(ScriptEngine& engine, ShortString& token) {
  if (const CachedToken* t = ExpectedToken(engine)) {
    ReplayExpected(engine, *t, token);
    return;
  }
  NextTokenSlow(engine, token);
}

uint8_t NextStatementToken(ScriptEngine& engine, ShortString& token) {
  if (const CachedToken* t = ExpectedToken(engine)) {
    ReplayExpected(engine, *t, token);
    return t->statement;
  }
  NextTokenSlow(engine, token);
  return LookupStatement(token.view());
}

bool SkipCachedLine(ScriptEngine& engine) {
  ScriptContext& c = engine.context;
  if (c.lineKey == 0 || c.position != 1) return false;
  const CachedLine& line = engine.cachedLines[CachedLineSlot(c.lineKey)];
  if (line.key != c.lineKey || line.tokenCount == 0) return false;
  // The record runs from position 1, each token where the one before left
  // off: when it ends with the end of the line, it is the whole line.
  const int last = line.tokenCount - 1;
  const CachedToken& t = line.tokens[last];
  if (t.length != 0 || line.tokens[0].from != 1) return false;
  engine.tokenCursor = static_cast<uint8_t>(last);
  c.position = t.to;
  c.column = t.column;
  c.lastToken.AssignFixed<kLastTokenLength>(kEndOfLineShown, 6);
  return true;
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
