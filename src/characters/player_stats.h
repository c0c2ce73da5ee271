// The heroine's stat block: her base values with the effects of her rings and
// gear on top, rebuilt whenever her equipment or the floor changes.
#pragma once

struct PlayerStats {
    // Factor on the charges one item use costs (0.5 with the thrift ring).
    double ChargeCostFactor = 1.0;
};

// The one stat block of the heroine.
extern PlayerStats PlayerStatBlock;
