// A display on the hardware entry of the platform's 3D device (a software
// renderer counts as hardware here), with hardware rendering switched on:
// the fixture of the Direct3D side's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/display/directx7/DD7DisplayDevice.h"
#include "platform/HardwareCanvas.h"
#include "tests/halcyx/display/DisplayTestSupport.h"

namespace displaytest {

class HardwareDisplayTest : public DisplayTest {
protected:
    static constexpr uint64_t kMiB = 1024 * 1024;

    void SetUp() override
    {
        DisplayTest::SetUp();
        if (!platform::HardwareCanvas::probe().available)
            GTEST_SKIP() << "no renderer with render targets in this environment";
        hardwareRendering = true;
        softwareDeviceCountsAsHardware = true;
    }
    void TearDown() override
    {
        display_ = nullptr;
        DisplayTest::TearDown();
    }
    // The display of the first entry with hardware 3D, its mode set.
    halcyx::DD7Display* open(int32_t bits = 32, uint64_t textureMemory = 256 * kMiB)
    {
        displaySystem().adapters[0].textureMemory = textureMemory;
        clearDevices();
        EXPECT_TRUE(halcyx::displayManager.create());
        display_ = halcyx::displayManager.createDisplay(halcyx::WideString());
        auto* dd7 = dynamic_cast<halcyx::DD7Display*>(display_.get());
        EXPECT_TRUE(dd7 && dd7->device()->hasHardware3D());
        if (!dd7 || !display_->setMode(800, 600, bits))
            return nullptr;
        activate(*display_);
        return dd7;
    }

    halcyx::RefPtr<halcyx::Display> display_;
};

} // namespace displaytest
