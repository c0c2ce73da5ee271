/*
 * Evaluates script expressions in one pass, character by character, with no syntax tree.
 * Characters gather into a number or a name; an operator, a closing bracket or the end of the text
 * finishes the operand, which is then combined into an accumulator by the operator that stood
 * before it. Names are resolved at that moment through the shared listener slots, so listeners
 * must be registered before an expression that uses their names is evaluated. The result is copied
 * out after each combined operand, and the typed helpers start from zero.
 */
#include "script/eval.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

// Plain pointers that are called during evaluation and not deleted here: a listener has to be
// unregistered before it is destroyed.
evalListener* EvalListenerSlots[kEvalListenerSlots] = {};

namespace {
constexpr int kMaxNameLength = 29;
constexpr int kMaxDecimalDigits = 50;
// One above INT_MAX, so that "-2147483648" can still reach INT_MIN once the sign is applied.
constexpr int64_t kDigitCap = int64_t{INT_MAX} + 1;  // more digits change nothing

enum class Reading { Nothing, Name, Index, Whole, Decimals };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Evaluator {
public:
    explicit Evaluator(EvalValue& out) : out_(out) {}

    void Run(const char* text) {
        for (const char* p = text; *p; ++p) Step(*p);
        EndOperand();
    }

private:
    void Step(char c) {
        // Dropped wherever they stand, even inside an operand: "1 2" reads as 12.
        if (c == ' ' || c == '\'') return;
        if (IsDigit(c)) return Digit(c - '0');
        switch (c) {
        case '.':
            if (reading_ == Reading::Whole || reading_ == Reading::Nothing) {
                if (reading_ == Reading::Nothing) StartNumber();
                reading_ = Reading::Decimals;
            } else if (reading_ == Reading::Name) {
                AddNameChar(c);
            }
            return;
        case '[':
            if (reading_ == Reading::Nothing) StartName();
            reading_ = Reading::Index;
            return;
        case ']':
            // Combines the indexed name at once but leaves operandSeen_ set, so the minus in
            // "a[1]-2" still counts as an operator and not as a sign.
            EndOperand();
            return;
        case '+': case '-': case '*': case '/': case '%':
            return Operator(c);
        default:
            // Other characters inside a number or an index are ignored: "12px" is 12.
            if (reading_ == Reading::Name || reading_ == Reading::Nothing) {
                if (reading_ == Reading::Nothing) StartName();
                AddNameChar(c);
            }
        }
    }

    void Digit(int d) {
        switch (reading_) {
        case Reading::Nothing:
            StartNumber();
            reading_ = Reading::Whole;
            [[fallthrough]];
        case Reading::Whole:
            whole_ = std::min(whole_ * 10 + d, kDigitCap);
            break;
        case Reading::Decimals:
            // Each digit weighs a tenth of the one before: "0.25" adds 0.2, then 0.05. Digits past
            // the limit are dropped.
            if (++decimalCount_ <= kMaxDecimalDigits) {
                scale_ *= 0.1;
                decimals_ += d * scale_;
            }
            break;
        case Reading::Index:
            index_ = static_cast<int>(std::min<int64_t>(int64_t{index_} * 10 + d, INT_MAX));
            break;
        case Reading::Name:
            AddNameChar(static_cast<char>('0' + d));
            break;
        }
    }

    void StartNumber() {
        operandSeen_ = true;
        isName_ = false;
        whole_ = 0;
        decimals_ = 0.0;
        scale_ = 1.0;
        decimalCount_ = 0;
    }

    void StartName() {
        operandSeen_ = true;
        isName_ = true;
        nameLength_ = 0;
        name_[0] = '\0';
        index_ = 0;
        reading_ = Reading::Name;
    }

    void AddNameChar(char c) {
        // Longer names are cut to 29 characters, and listeners see the cut name.
        if (nameLength_ < kMaxNameLength) {
            name_[nameLength_++] = c;
            name_[nameLength_] = '\0';
        }
    }

    void Operator(char c) {
        // Before an operand a minus is a sign, and each one flips it; other operators are ignored
        // here. In "2*-3" the minus only negates the 3, giving -6.
        if (!operandSeen_) {
            if (c == '-') sign_ = -sign_;
            return;
        }
        // Subtraction is stored as adding a negated operand: "5-3" becomes 5 + (-3). The new sign
        // waits in nextSign_ because EndOperand still needs sign_ for the operand it finishes.
        if (c == '-') nextSign_ = -1;
        EndOperand();
        pending_ = c == '-' ? '+' : c;
        sign_ = nextSign_;
        nextSign_ = 1;
        operandSeen_ = false;
    }

    // Ends the operand being read and combines it into the accumulator.
    void EndOperand() {
        // Keeps an operand that "]" already ended from being combined a second time.
        if (reading_ == Reading::Nothing) return;
        reading_ = Reading::Nothing;
        EvalValue operand;
        if (isName_) {
            bool known = false;
            for (evalListener* provider : EvalListenerSlots) {
                if (!provider) continue;
                // Cleared for each listener, so nothing written by one that did not know the name
                // reaches the next.
                operand = EvalValue{};
                if ((known = provider->Lookup(operand, name_, index_))) break;
            }
            nameLength_ = 0;
            name_[0] = '\0';
            index_ = 0;
            // The accumulator and the output stay as they were: with X unknown, "5+X*2" gives 10.
            if (!known) return;  // unknown names drop out
            if (sign_ < 0) operand = Negated(operand);
        } else {
            // The sign goes on before the clamp, while the value is still 64 bits wide.
            const int64_t whole = sign_ < 0 ? -whole_ : whole_;
            operand.Whole = static_cast<int>(std::clamp<int64_t>(whole, INT_MIN, INT_MAX));
            operand.Fraction = sign_ < 0 ? -decimals_ : decimals_;
            index_ = 0;
        }
        Combine(operand);
        out_ = acc_;
    }

    static EvalValue Negated(const EvalValue& v) {
        EvalValue n;
        // INT_MIN has no positive counterpart in an int, so it becomes INT_MAX.
        n.Whole = v.Whole == INT_MIN ? INT_MAX : -v.Whole;
        n.Fraction = -v.Fraction;
        return n;
    }

    void Combine(const EvalValue& operand) {
        switch (pending_) {
        case '+': acc_.Add(operand); break;
        case '*': acc_.Multiply(operand); break;
        // Division and remainder use just the whole part of the right operand, so "7/2.9" divides
        // by 2. The remainder leaves the accumulator's fraction alone: "7.5%4" is 3.5.
        case '/': acc_.Divide(operand.Whole); break;
        case '%':
            // INT_MIN % -1 overflows in C++, and any remainder by -1 is 0 anyway. A zero divisor
            // changes nothing.
            if (operand.Whole == -1) acc_.Whole = 0;
            else if (operand.Whole != 0) acc_.Whole %= operand.Whole;
            break;
        }
    }

    EvalValue& out_;
    EvalValue acc_;
    char pending_ = '+';
    int sign_ = 1, nextSign_ = 1;
    bool operandSeen_ = false;
    Reading reading_ = Reading::Nothing;
    bool isName_ = false;
    char name_[kMaxNameLength + 1] = {};
    int nameLength_ = 0;
    int index_ = 0;
    int64_t whole_ = 0;
    double decimals_ = 0.0, scale_ = 1.0;
    int decimalCount_ = 0;
};
}  // namespace

bool RegisterEvalListener(evalListener* provider) {
    // Removing it first keeps a listener from filling two slots and being asked twice.
    UnregisterEvalListener(provider);
    for (auto& slot : EvalListenerSlots) {
        if (!slot) {
            slot = provider;
            return true;
        }
    }
    return false;
}

void UnregisterEvalListener(evalListener* provider) {
    for (auto& slot : EvalListenerSlots) {
        if (slot == provider) slot = nullptr;
    }
}

void EvaluateExpression(const char* text, EvalValue& out) {
    if (!text || !*text) return;
    Evaluator(out).Run(text);
}

// Drops the fraction without rounding: "2.9" gives 2 and "-2.9" gives -2.
int EvalInt(const char* text) {
    EvalValue v;
    EvaluateExpression(text, v);
    return v.Whole;
}

double EvalDouble(const char* text) {
    EvalValue v;
    EvaluateExpression(text, v);
    return v.ToDouble();
}

// The fraction counts too: "0.5" is true although EvalInt makes it 0.
bool EvalBool(const char* text) {
    EvalValue v;
    EvaluateExpression(text, v);
    return !v.IsZero();
}
