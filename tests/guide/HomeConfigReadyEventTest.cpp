/*
 * Clones a home configuration event through its base class and checks that the copy keeps its
 * concrete type, its flags and the very same configuration record.
 */
#include "guide/events/HomeConfigReadyEvent.h"

#include <gtest/gtest.h>

#include "platform/data/Record.h"

namespace guide {
namespace {

TEST(HomeConfigReadyEventTest, CopyKeepsItsTypeConfigurationAndFlags) {
  auto config = platform::Record::make({{"page", platform::Record::make()}});
  const HomeConfigReadyEvent event(HomeConfigReadyEvent::HOME_CONFIG_READY, config, true);

  std::unique_ptr<platform::Event> copy = event.clone();

  // A clone cut down to the base class would make this cast null.
  auto* typed = dynamic_cast<HomeConfigReadyEvent*>(copy.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->type(), "homeConfigReady");
  EXPECT_EQ(typed->homeConfig.asRecord(), config);  // the same object, not a copy
  EXPECT_TRUE(typed->bubbles());
  EXPECT_FALSE(typed->cancelable());
}

}  // namespace
}  // namespace guide
