#pragma once
// A placeholder component that scenes may carry: it does nothing when it starts and nothing
// each frame.
#include "platform/core/object.h"

namespace kiv {

class TestCompression final : public platform::Component {
public:
    void OnStarted() override;
    void OnFrame() override;
    const char* TypeName() const override { return "TestCompression"; }
};

}  // namespace kiv
