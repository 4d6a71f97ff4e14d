// The toolkit's base services (standard paths, translations) need an initialised library even
// where no window is shown.

#include <wx/app.h>
#include <wx/init.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ToolkitEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // A console application object gives the library its traits without a display.
        wxApp::SetInstance(new wxAppConsole);
        init_ = std::make_unique<wxInitializer>();
    }
    void TearDown() override { init_.reset(); }

private:
    std::unique_ptr<wxInitializer> init_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

}  // namespace
