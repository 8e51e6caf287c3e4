// Generated accessors of the test stand-ins, registered the way UI code registers its members.
#include "src/Tweska/CodeGen/GeneratedAccessors.h"
#include "tests/src/Tweska/TweskaFixture.h"

namespace TweskaTest {

TWESKA_GENERATE_ACCESSORS(TestMembers::Alpha);
TWESKA_GENERATE_ACCESSORS(TestMembers::Color);
TWESKA_GENERATE_ACCESSORS(TestMembers::Text);

// Spacing: a generated setter only, told apart from the description's write.
static void SetSpacingGenerated(TestLabel& label, const float& spacing) {
    ++label.generatedSpacingWrites;
    label.SetSpacing(spacing);
}
[[maybe_unused]] static const bool spacingSetter = [] {
    Tweska::CodeGen::GeneratedAccessors::Register<TestLabel, float>("Spacing", nullptr, &SetSpacingGenerated);
    return true;
}();

} // namespace TweskaTest
