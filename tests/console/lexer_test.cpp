// Scanner: token table, numbers, variables, reserved words, escapes and limits.
#include "console/script/compiler.h"
#include "console/script/gram.h"
#include "console/script/lexer.h"
#include "console/script/parser.h"
#include "harness/consoleHarness.h"

#include <cctype>
#include <string>
#include <vector>

using morvel::test::ConsoleTest;

namespace
{
// Runs script text through the scanner and the parser and compares what comes out with expected
// tokens, bytes and error flags. Most tests call scan, which points the scanner at a source, pulls
// tokens until the end or a failure, and hands them to describe to become one comparable line. The
// scanner keeps its buffer, its line count and the last token's value in globals, so a buffer is
// set and the scanner reset before the first CMDlex, and CMDlval is read before the next one. The
// last tests go through escape conversion and parseSource instead.
struct Token
{
   int kind;
   std::string text; ///< identifier, variable or string text; number as written by %d/%g
};

std::vector<Token> scan(const std::string& source)
{
   setScanBuffer(source.c_str(), nullptr);
   resetScanner();
   std::vector<Token> tokens;
   for (;;)
   {
      const int kind = CMDlex();
      if (kind <= 0)
      {
         // Zero is the plain end of the input. A negative kind is kept as a last token, so a test
         // can tell a failed scan from one that simply ended.
         if (kind < 0)
            tokens.push_back({kind, ""});
         break;
      }
      std::string text;
      char number[64];
      // The kind decides which member of CMDlval holds the value. Kinds that fall to the default
      // keep an empty text, even a reserved word, whose value is its line.
      switch (kind)
      {
      case IDENT:
      case VAR:
         // Names are interned ignoring case: compare them in lower case.
         text = CMDlval.s;
         // The cast matters where char is signed: tolower is undefined for negative values other
         // than EOF.
         for (char& c : text)
            c = char(std::tolower(U8(c)));
         break;
      case STRATOM:
      case TAGATOM:
         text = CMDlval.str;
         break;
      case FLTCONST:
         std::snprintf(number, sizeof(number), "%g", CMDlval.f);
         text = number;
         break;
      // A joining operator carries the code of the character it puts between its operands: 10 for
      // NL, 9 for TAB, 32 for SPC and 0 for a bare @.
      case INTCONST:
      case opCAT:
         text = std::to_string(CMDlval.i);
         break;
      default:
         break;
      }
      tokens.push_back({kind, text});
   }
   // Each text has been copied into its Token by now, so the result holds nothing that belongs to
   // the scanner or the compiler.
   Compiler::freeNodes();
   return tokens;
}

// Writes each token as its kind number, followed by a colon and the text if there is one, so a
// mismatch prints as two readable lines. A token with an empty text looks the same as one without
// text.
std::string describe(const std::vector<Token>& tokens)
{
   std::string out;
   for (const Token& token : tokens)
   {
      if (!out.empty())
         out += " ";
      out += std::to_string(token.kind);
      if (!token.text.empty())
         out += ":" + token.text;
   }
   return out;
}

class LexerTest : public ConsoleTest
{
};

TEST_F(LexerTest, TokenTable)
{
   struct Case
   {
      const char* source;
      std::vector<Token> expected;
   };
   // Several rows pin where a token stops. In "$a::" no name follows the colons, so the variable
   // ends at "$a" and "::" comes out alone. "1e" has no exponent digits and splits into 1 and e.
   // Reserved words match in lower case only, so "While" is an identifier. Too large an integer
   // stops at 2147483647.
   const Case cases[] = {
      {"$a::b::c", {{VAR, "$a::b::c"}}},
      {"%x:y", {{VAR, "%x:y"}}},
      {"$a::1", {{VAR, "$a::1"}}},
      {"$a::", {{VAR, "$a"}, {opCOLONCOLON, ""}}},
      {"$a:", {{VAR, "$a"}, {':', ""}}},
      {"$1abc", {{ILLEGAL_TOKEN, ""}, {IDENT, "bc"}}},
      {"$::x", {{ILLEGAL_TOKEN, ""}, {IDENT, "x"}}},
      {"$", {{ILLEGAL_TOKEN, ""}}},
      {"%1", {{'%', ""}, {INTCONST, "1"}}},
      {"Foo::bar", {{IDENT, "foo"}, {opCOLONCOLON, ""}, {IDENT, "bar"}}},
      {"0x1F", {{INTCONST, "31"}}},
      {"0X1f", {{INTCONST, "31"}}},
      {"012", {{INTCONST, "12"}}},
      {"true false", {{INTCONST, "1"}, {INTCONST, "0"}}},
      {"1e3 1.5E-2 2.25", {{FLTCONST, "1000"}, {FLTCONST, "0.015"}, {FLTCONST, "2.25"}}},
      {".5", {{'.', ""}, {INTCONST, "5"}}},
      {"1.", {{INTCONST, "1"}, {'.', ""}}},
      {"1e", {{INTCONST, "1"}, {IDENT, "e"}}},
      {"99999999999", {{INTCONST, "2147483647"}}},
      {"While TRUE Switch", {{IDENT, "while"}, {IDENT, "true"}, {IDENT, "switch"}}},
      {"while true_ or", {{rwWHILE, ""}, {IDENT, "true_"}, {rwCASEOR, ""}}},
      {"switch$ switch $", {{rwSWITCHSTR, ""}, {rwSWITCH, ""}, {ILLEGAL_TOKEN, ""}}},
      {"@ NL TAB SPC", {{opCAT, "0"}, {opCAT, "10"}, {opCAT, "9"}, {opCAT, "32"}}},
      {"!$= $= != == <<= >>= << >> <= >=",
       {{opSTRNE, ""}, {opSTREQ, ""}, {opNE, ""}, {opEQ, ""}, {opSLASN, ""}, {opSRASN, ""}, {opSHL, ""},
        {opSHR, ""}, {opLE, ""}, {opGE, ""}}},
      {"+= -= *= /= %= &= ^= |= ++ -- && ||",
       {{opPLASN, ""}, {opMIASN, ""}, {opMLASN, ""}, {opDVASN, ""}, {opMODASN, ""}, {opANDASN, ""},
        {opXORASN, ""}, {opORASN, ""}, {opPLUSPLUS, ""}, {opMINUSMINUS, ""}, {opAND, ""}, {opOR, ""}}},
      {"?[]()+-*/<>|.!:;{},&%^~=",
       {{'?', ""}, {'[', ""}, {']', ""}, {'(', ""}, {')', ""}, {'+', ""}, {'-', ""}, {'*', ""}, {'/', ""},
        {'<', ""}, {'>', ""}, {'|', ""}, {'.', ""}, {'!', ""}, {':', ""}, {';', ""}, {'{', ""}, {'}', ""},
        {',', ""}, {'&', ""}, {'%', ""}, {'^', ""}, {'~', ""}, {'=', ""}}},
      {"\"a b\" 'tag'", {{STRATOM, "a b"}, {TAGATOM, "tag"}}},
      {"\"open", {{ILLEGAL_TOKEN, ""}, {IDENT, "open"}}},
      {"a // comment\n\tb\r\n", {{IDENT, "a"}, {IDENT, "b"}}},
      {"#", {{ILLEGAL_TOKEN, ""}}},
   };
   for (const Case& c : cases)
      EXPECT_EQ(describe(scan(c.source)), describe(c.expected)) << c.source;
}

TEST_F(LexerTest, ReservedWordsCarryTheirLine)
{
   setScanBuffer("\n\n  if\r\nelse", nullptr);
   resetScanner();
   ASSERT_EQ(CMDlex(), rwIF);
   EXPECT_EQ(CMDlval.i, 3);
   ASSERT_EQ(CMDlex(), rwELSE);
   EXPECT_EQ(CMDlval.i, 4);
   EXPECT_EQ(getCurrentLine(), 4);
}

TEST_F(LexerTest, StringEscapesCollapse)
{
   struct Case
   {
      const char* source;
      std::string expected;
   };
   // The first expected string is split after \x01 because the compiler would otherwise read \x01b
   // as one hex escape. A colour code at the very start of a string gets a \x02 in front of it, as
   // the second row shows; in the first row it comes later and gets none.
   const Case cases[] = {
      {"\"a\\c0b\"", std::string("a\x01" "b")},
      {"\"\\c0a\"", std::string("\x02\x01" "a")},
      {"\"\\c9\\cr\\cp\\co\"", std::string("\x0e\x0f\x10\x11")},
      {"\"\\q\\\\\\\"\\'\"", "q\\\"'"},
      {"\"\\x41\\x6a\\n\\t\\r\"", "Aj\n\t\r"},
   };
   for (const Case& c : cases)
   {
      const std::vector<Token> tokens = scan(c.source);
      ASSERT_EQ(tokens.size(), 1u) << c.source;
      EXPECT_EQ(tokens[0].text, c.expected) << c.source;
   }
   // A malformed escape ends the token stream.
   EXPECT_EQ(describe(scan("a \"\\xZ1\" b")), describe({{IDENT, "a"}, {-1, ""}}));
   // After \c only a digit or one of r, p and o is accepted here, so x fails.
   EXPECT_EQ(describe(scan("\"\\cx\"")), describe({{-1, ""}}));
}

TEST_F(LexerTest, ExpandThenCollapseRestoresEveryByte)
{
   std::string all;
   for (int byte = 1; byte < 256; ++byte)
      all += char(byte);
   // The longest escape, \xNN, turns one byte into four; the extra byte is for the terminator.
   std::vector<char> expanded(all.size() * 4 + 1);
   char* end = expandEscapeString(expanded.data(), all.c_str());
   EXPECT_EQ(*end, 0);
   // The expanded form scans back as one string constant.
   const std::vector<Token> tokens = scan("\"" + std::string(expanded.data()) + "\"");
   ASSERT_EQ(tokens.size(), 1u);
   EXPECT_EQ(tokens[0].text, "\x02" + all); // it began with byte 1

   // Without byte 1 in front no \x02 is added, so collapsing in place must give back exactly the
   // same bytes.
   std::string rest = all.substr(1);
   expandEscapeString(expanded.data(), rest.c_str());
   ASSERT_TRUE(collapseEscapeString(expanded.data()));
   EXPECT_EQ(std::string(expanded.data()), rest);

   char small[32];
   expandEscapeString(small, "\x01\x0f\x1f\"");
   EXPECT_STREQ(small, "\\c0\\cr\\x1F\\\"");
}

TEST_F(LexerTest, LongTokensAreSyntaxErrorsButLongCommentsAreNot)
{
   const std::string longName(5000, 'a');
   const std::string script = "//" + std::string(5000, '-') + "\n" + std::string(5000, ' ') + "$x = 1;\n";
   // Starts as true, so the check below passes only if parseSource clears it.
   bool syntaxError = true;
   parseSource(script.c_str(), nullptr, &syntaxError);
   EXPECT_FALSE(syntaxError);
   EXPECT_TRUE(capture.messages().empty());

   const std::string tooLong = "$x = " + longName + ";";
   parseSource(tooLong.c_str(), nullptr, &syntaxError);
   EXPECT_TRUE(syntaxError);
   EXPECT_TRUE(capture.contains("Syntax error in input."));

   // 4095 bytes is the longest token.
   const std::string longest = "$x = \"" + std::string(4093, 's') + "\";";
   // The quotes count towards the token: 4093 letters and 2 quotes make 4095, and the one letter
   // more in the next script makes 4096.
   parseSource(longest.c_str(), nullptr, &syntaxError);
   EXPECT_FALSE(syntaxError);
   const std::string over = "$x = \"" + std::string(4094, 's') + "\";";
   parseSource(over.c_str(), nullptr, &syntaxError);
   EXPECT_TRUE(syntaxError);
   Compiler::freeNodes();
}
}
