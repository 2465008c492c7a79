/*
 * Checks the small records that describe what an attack does besides its plain damage: when each
 * counts as valid, when it takes effect and how much damage over time adds up to. The records are
 * built directly from numbers, with no scene or engine. The last test passes a record through a
 * field visitor to read the limits its fields declare.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/units/Dot.h"
#include "battle/units/InstantKill.h"
#include "battle/units/Slow.h"
#include "battle/units/Stun.h"
#include "platform/engine/FieldVisitor.h"

namespace citadel {
namespace {

// Chances of 0 and 1 decide every draw from [0, 1), so no seed is needed.
struct StunCase {
    const char* name;
    Stun stun;
    bool valid;
    bool applicable;
};

TEST(Stun, ValidityAndApplicability) {
    const StunCase cases[] = {
        {"certain", Stun(1, 2), true, true},
        {"never", Stun(0, 2), false, false},
        {"no duration even when certain", Stun(1, 0), false, false},
        {"negative duration", Stun(1, -1), false, false},
    };
    for (const StunCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.stun.IsValid(), c.valid);
        EXPECT_EQ(c.stun.IsApplicable(), c.applicable);
    }
}

struct InstantKillCase {
    const char* name;
    InstantKill instantKill;
    float HP;
    bool applicable;
};

// The share of health left is compared with the threshold: 2 of 10 is 0.2, below 0.3, while 4 of
// 10 is above it. The equal case uses 5 of 10 because 0.5 is exact in floating point, so rounding
// cannot tip it.
TEST(InstantKill, AppliesOnlyAtOrBelowTheThreshold) {
    const InstantKillCase cases[] = {
        {"below", InstantKill(1, 0.3f), 2, true},
        {"exactly at", InstantKill(1, 0.5f), 5, true},
        {"above", InstantKill(1, 0.3f), 4, false},
        {"below, never", InstantKill(0, 0.3f), 1, false},
    };
    for (const InstantKillCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.instantKill.IsApplicable(c.HP, 10), c.applicable);
    }
    EXPECT_TRUE(InstantKill(0.1f, 0.2f).IsValid());
    EXPECT_FALSE(InstantKill(0.1f, 0).IsValid());
}

TEST(Slow, ValidNeedsDurationAndMultiplier) {
    EXPECT_TRUE(Slow(0.5f, 1).IsValid());
    EXPECT_FALSE(Slow(0, 1).IsValid());
    EXPECT_FALSE(Slow(0.5f, 0).IsValid());
}

TEST(Dot, TotalDamageIsTicksTimesValue) {
    // 3 / 0.5 makes 6 ticks, and 6 ticks of 2 give 12.
    EXPECT_FLOAT_EQ(Dot(3, 0.5f, 2).GetTotalDamage(), 12);
    EXPECT_FLOAT_EQ(Dot(3, 0.5f, 0).GetTotalDamage(), 0);
}

// Notes the range each float field declares.
class RangeRecorder : public FieldVisitor {
public:
    using FieldVisitor::Field;
    void Field(const char* name, float& value, FieldRange range) override {
        (void)value;
        if (std::string(name) == "interval") interval = range;
    }
    FieldRange interval;
};

TEST(Dot, ContentCannotWriteAZeroInterval) {
    Dot dot;
    RangeRecorder recorder;
    // The recorder only notes ranges and writes nothing back, so the interval checked below is
    // still the default one.
    dot.Fields(recorder);
    EXPECT_GT(recorder.interval.min, 0);
    EXPECT_EQ(dot.interval, 0) << "an unauthored dot keeps 0 and deals nothing";
}

}  // namespace
}  // namespace citadel
