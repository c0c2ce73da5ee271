// The conditions of IF (numbers), IFSTR (texts) and IF2 (logic).
#include "script/control.h"

#include "script/eval.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
// Parentheses nest at most this deep; deeper conditions are false.
constexpr int kMaxConditionDepth = 32;

// An unknown operator gives false with `known` cleared, so a caller can tell it from a comparison
// that failed.
bool Compare(const EvalValue& a, const char* op, const EvalValue& b, bool& known) {
    known = true;
    if (std::strcmp(op, "==") == 0) return a.Equals(b);
    if (std::strcmp(op, "!=") == 0) return !a.Equals(b);
    if (std::strcmp(op, ">") == 0) return a.Greater(b);
    if (std::strcmp(op, "<") == 0) return a.Less(b);
    if (std::strcmp(op, ">=") == 0) return a.GreaterEqual(b);
    if (std::strcmp(op, "<=") == 0) return a.LessEqual(b);
    known = false;
    return false;
}

// "IS", "START", "END", "CONTAIN"; false in `known` for another word.
bool TextTest(const char* a, const char* word, const char* b, bool& known) {
    known = true;
    if (KeywordEquals(word, "IS")) return KeywordEquals(a, b);
    if (KeywordEquals(word, "START")) return StartsWithKeyword(a, b);
    if (KeywordEquals(word, "END")) return EndsWithKeyword(a, b);
    if (KeywordEquals(word, "CONTAIN")) return ContainsKeyword(a, b);
    known = false;
    return false;
}

// From a total of 0 or 1 the result is again 0 or 1: OR is capped at 1, AND multiplies by 0 or 1.
// Without precedence, "1||0&&0" goes 1, 1, 0 and ends false.
void Combine(int& total, bool combineAnd, bool value) {
    total = combineAnd ? total * (value ? 1 : 0) : std::min(total + (value ? 1 : 0), 1);
}

bool Condition(const char* text, int depth);

// Splits the term at its leftmost operator. At each position the longer spelling has to be tried
// first: in "5>=3" a match on ">" would leave "=3" as the right side.
bool Term(const std::string& term) {
    static const char* const kOperators[] = {"==",     "!=",   ">=",     ">",    "<=",       "<",  "#IS",
                                             "#!IS",   "#START", "#!START", "#END", "#!END", "#CONTAIN", "#!CONTAIN"};
    for (size_t at = 0; at < term.size(); ++at) {
        for (const char* op : kOperators) {
            const size_t length = std::strlen(op);
            if (term.compare(at, length, op) != 0) continue;
            std::string left = term.substr(0, at), right = term.substr(at + length);
            if (op[0] == '#') {
                // The trim works on the characters and cannot change the string's stored size, so
                // the sides are read through c_str() from here on.
                TrimText(left.data());
                TrimText(right.data());
                const bool negate = op[1] == '!';
                bool known = false;
                // Steps over "#" or "#!" to reach the bare word: "#!START" becomes "START".
                const bool result = TextTest(left.c_str(), op + (negate ? 2 : 1), right.c_str(), known);
                return negate ? !result : result;
            }
            EvalValue a, b;
            EvaluateExpression(left.c_str(), a);
            EvaluateExpression(right.c_str(), b);
            bool known = false;
            return Compare(a, op, b, known);
        }
    }
    // Without an operator the whole term is one expression, true when it is not zero.
    return EvalBool(term.c_str());
}

// Collects characters into `term` until an operator or a closing parenthesis ends it, then folds
// its truth into `total`. The total starts at 0 with OR, so the first term simply sets it and an
// empty text is false. For "(1||0)&&0" the group gives 1, then 1 * 0 makes the condition false.
bool Condition(const char* text, int depth) {
    if (depth > kMaxConditionDepth) return false;
    int total = 0;
    bool combineAnd = false;
    int parens = 0;
    std::string term;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (parens == 0) {
            if (c == '(') {
                ++parens;
            } else if (c == ')') {
                // A closing parenthesis with no opening one makes the whole condition false,
                // whatever came before it.
                return false;
            } else if ((c == '&' && p[1] == '&') || (c == '|' && p[1] == '|')) {
                // The finished term is combined with the operator before it; the new operator
                // counts for the next term. Directly after a group the term is empty and
                // EvalLogicTerm leaves the total alone.
                EvalLogicTerm(total, combineAnd, term.c_str());
                term.clear();
                combineAnd = c == '&';
                ++p;
            } else {
                term += c;
            }
            continue;
        }
        if (c == '(') ++parens;
        if (c == ')' && --parens == 0) {
            // Inner parentheses and operators were copied unread, so the recursion sees the
            // group's text without its outer pair.
            Combine(total, combineAnd, Condition(term.c_str(), depth + 1));
            term.clear();
            continue;
        }
        term += c;
    }
    EvalLogicTerm(total, combineAnd, term.c_str());
    return total > 0;
}
}  // namespace

bool EvalComparison(const char* a, const char* op, const char* b) {
    EvalValue x, y;
    EvaluateExpression(a, x);
    EvaluateExpression(b, y);
    bool known = false;
    return Compare(x, op, y, known);
}

bool EvalTextComparison(const char* a, const char* op, const char* b) {
    const bool negate = StartsWithKeyword(op, "NOT");
    bool known = false;
    const bool result = TextTest(a, negate ? op + 3 : op, b, known);
    // `known` is checked before negating; otherwise "NOT" with an unknown word would turn false
    // into true.
    return known && (negate ? !result : result);
}

bool EvalLogicCondition(const char* text) { return text && Condition(text, 0); }

void EvalLogicTerm(int& total, bool combineAnd, const char* term) {
    if (!term || term[0] == '\0') return;
    Combine(total, combineAnd, Term(term));
}
