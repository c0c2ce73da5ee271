// Angles: a quarter-wave cosine table and the turn operations. The game keeps
// facings in turns (1.0 a full circle); TableCos and TableSin take radians.
#pragma once

class CharState;

constexpr int kSinCosTableSize = 100001;
extern const double* SinCosTable;

void BuildSinCosTable();
double TableCos(double radians);
double TableSin(double radians);

double WrapTurn(double a);
double WrapTurnInPlace(double& a);
double TurnDifference(double from, double to);
double TurnTowards(double& angle, double target, double step);
double TurnTowardsRadians(double& angle, double target, double step);

bool IntersectLines(double out[2], double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                    double y4);
double DistancePointToLine(double x1, double y1, double x2, double y2, double px, double py);
// Distance from (px, py) to the segment (x1, y1)-(x2, y2): to the
// perpendicular foot when it falls inside the segment, else to the nearer
// end (a zero-length segment: to its point).
double DistancePointToSegment(double px, double py, double x1, double y1, double x2, double y2);
void MovePolarOffsetByStep(double& angle, double& radius, double length, double direction);
void MovePolarOffset(double& angle, double& radius, double dx, double dy);
bool IsWithinRangeWithTurnPenalty(double x1, double y1, double z1, double x2, double y2, double z2, double zWeight,
                                  double facing, double range, double turnWeight);
double AimAngleWithLead(const CharState& shooter, const CharState* target, double shotSpeed);
