// Script expressions: numbers with decimals, names with an optional
// "[index]", and + - * / % taken strictly from left to right ("2+3*4" is
// 20). Names are answered by up to four registered providers.
#pragma once

// A value: whole part plus a fraction between -1 and 1. Whole parts are
// held to the int range (saturating) instead of overflowing.
struct EvalValue {
    int Whole = 0;
    double Fraction = 0.0;

    void SetDouble(double d);
    void Add(const EvalValue& b);
    void Subtract(const EvalValue& b);
    void Multiply(const EvalValue& b);
    void Divide(int d);  // whole parts truncate; d = 0 changes nothing
    bool Equals(const EvalValue& b) const;
    bool Less(const EvalValue& b) const;
    bool Greater(const EvalValue& b) const;
    bool LessEqual(const EvalValue& b) const;
    bool GreaterEqual(const EvalValue& b) const;
    // Whole part held to -10000 … 10000, plus the fraction.
    double ToDouble() const;
    bool IsZero() const { return Whole == 0 && Fraction == 0.0; }
};

// A variable provider: writes the value of `name` (index 0 without
// brackets) into `out`, which arrives as 0, and returns true when it knows it.
class evalListener {
public:
    virtual ~evalListener() = default;
    virtual bool Lookup(EvalValue& out, const char* name, int index) = 0;
};

constexpr int kEvalListenerSlots = 4;
// Asked in order 0 … 3; slot 3 holds the game's global provider.
extern evalListener* EvalListenerSlots[kEvalListenerSlots];

// Takes the provider out of any slot, then puts it into the first empty
// one; false when all four are taken.
bool RegisterEvalListener(evalListener* provider);
// Takes the provider out of every slot that holds it.
void UnregisterEvalListener(evalListener* provider);

// Evaluates `text` into `out`; an empty text leaves `out` as it was.
void EvaluateExpression(const char* text, EvalValue& out);
int EvalInt(const char* text);
double EvalDouble(const char* text);
bool EvalBool(const char* text);
