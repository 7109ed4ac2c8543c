/*
 * Supplies empty start and frame hooks, so the component has no effect.
 */
#include "app/tools/test_compression.h"

namespace kiv {

void TestCompression::OnStarted() {}

void TestCompression::OnFrame() {}

}  // namespace kiv
