// Call counts of the stand-ins' failure injection: one count per name,
// whatever text carries the name.
#include <gtest/gtest.h>

#include <string>

#include "sim/common/CallCounts.h"

namespace {

TEST(CallCounts, OneCountPerNameWhateverTextCarriesIt) {
  simcommon::CallCounts counts;
  EXPECT_EQ(counts.Count("HostPart::SetName"), 1);
  EXPECT_EQ(counts.Count(std::string("HostPart::") + "SetName"), 2) << "a copy of the name counts as the name";
  EXPECT_EQ(counts.Calls(std::string("HostPart::SetName")), 2);
  EXPECT_EQ(counts.CountLiteral("HostPart::SetName"), 3) << "a literal counts as its name";
  EXPECT_EQ(counts.Calls("HostPart::SetVolume"), 0) << "a name never counted";

  // One buffer holding one name, then another: each call counts for the name
  // the buffer holds at that call.
  char buffer[] = "ProEdgeIdGet";
  EXPECT_EQ(counts.Count(buffer), 1);
  buffer[3] = 'F';  // "ProFdgeIdGet"
  EXPECT_EQ(counts.Count(buffer), 1);
  EXPECT_EQ(counts.Calls("ProEdgeIdGet"), 1);
  EXPECT_EQ(counts.Calls("ProFdgeIdGet"), 1);

  simcommon::CallCounts other;
  EXPECT_EQ(other.Calls("HostPart::SetName"), 0) << "counts belong to their owner";
  counts.Clear();
  EXPECT_EQ(counts.Calls("HostPart::SetName"), 0);
  EXPECT_EQ(counts.Count("HostPart::SetName"), 1);
  EXPECT_EQ(simcommon::SlotOf("ProEdgeIdGet"), simcommon::SlotOf(std::string("ProEdgeIdGet")));
  EXPECT_NE(simcommon::SlotOf("ProEdgeIdGet"), simcommon::SlotOf("ProFdgeIdGet"));
}

}  // namespace
