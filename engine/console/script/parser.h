#pragma once
// The script parser and the list of top-level declarations it leaves behind.
#include "core/stringTable.h"
#include "platform/types.h"

struct StmtNode;

/// Parses the text installed with setScanBuffer: 0 when the whole program was read,
/// 1 after a syntax error (reported), a scanner abort or a parser stack overflow.
S32 parseScript();

/// Head of the list of complete top-level declarations (through StmtNode::next).
StmtNode* getStatementRoot();
void setStatementRoot(StmtNode* root);
void appendStatementRoot(StmtNode* node);

/// The whole front end: installs text and file name, parses, and returns the
/// declarations that were complete (after a syntax error, those before it).
StmtNode* parseSource(const char* text, StringTableEntry fileName, bool* syntaxError);
