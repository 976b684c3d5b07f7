#pragma once
// Scanner of the script language, the escape rules of string constants and the
// syntax-error report. One global scanner: compiles run on the main thread only.
#include "core/stringTable.h"
#include "platform/types.h"

/// Installs the whole source text (NUL-terminated; it must outlive the parse) and the
/// interned file name (null for text that did not come from a file).
void setScanBuffer(const char* text, StringTableEntry fileName);
/// Clears the scanner's per-compile state.
void resetScanner();
/// The next token (token numbers of the generated parser), its value in CMDlval; 0 at
/// the end of the input, -1 for a string constant with an invalid escape sequence.
int CMDlex();

/// Length of the identifier that text starts with (a letter or '_', then letters, digits
/// and '_'); 0 when it starts with none. Reserved words count as identifiers here.
U32 identifierLength(const char* text);
/// Length of the variable token that text starts with: '$' or '%', a letter or '_', then
/// letters, digits, '_' and ':', ending in a letter, digit or '_'; 0 when there is none.
U32 variableTokenLength(const char* text);
/// True when the length bytes at word spell a reserved word (or a word standing for a
/// value, such as "true" or "SPC").
bool isReservedWord(const char* word, U32 length);
/// True when text, written bare into a script, reads back as one identifier of the same
/// spelling: what object and field names may be written as without quotes.
bool isPlainScriptWord(const char* text);

StringTableEntry getCurrentFile();
/// Line of the token being read (counts line feeds skipped as white space, from 1).
S32 getCurrentLine();

/// Reports a syntax error at the scanner's position (console, $ScriptError, $ScriptErrorHash).
void reportSyntaxError(const char* message);
bool hadSyntaxError();
void clearSyntaxError();
/// The message of the last report ("Syntax error" or "Parser stack overflow").
const char* lastSyntaxErrorMessage();

/// Writes src so that the scanner reads it back unchanged; returns the position of
/// the terminating NUL. dest needs room for 4 bytes per source byte plus the NUL.
char* expandEscapeString(char* dest, const char* src);
/// Replaces escape sequences in place; false for a malformed \x or \c sequence.
bool collapseEscapeString(char* string);
