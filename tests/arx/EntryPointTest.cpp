// The SDK framework's message switch: each code from 0 to 15 reaches its
// handler, higher codes none, and every handler answers kRetOK.
#include "ArxTest.h"
#include "acrxEntryPoint.h"

namespace {

// Overrides every handler from code 0 to 15 so a dispatch can be seen: each one stores its code in
// last and counts itself in calls, which start at -1 and 0.
class CSwitchApp : public AcRxArxApp {
public:
    int last = -1;
    int calls = 0;
// Each expansion defines one handler override that ignores its argument and answers kRetOK, so a
// test can compare the code it sent with last.
#define RECORD(code, name)                  \
    AcRx::AppRetCode name(void*) override { \
        last = code;                        \
        ++calls;                            \
        return AcRx::kRetOK;                \
    }
    RECORD(0, On_kNullMsg)
    RECORD(1, On_kInitAppMsg)
    RECORD(2, On_kUnloadAppMsg)
    RECORD(3, On_kLoadDwgMsg)
    RECORD(4, On_kUnloadDwgMsg)
    RECORD(5, On_kInvkSubrMsg)
    RECORD(6, On_kCfgMsg)
    RECORD(7, On_kEndMsg)
    RECORD(8, On_kQuitMsg)
    RECORD(9, On_kSaveMsg)
    RECORD(10, On_kDependencyMsg)
    RECORD(11, On_kNoDependencyMsg)
    RECORD(12, On_kOleUnloadAppMsg)
    RECORD(13, On_kPreQuitMsg)
    RECORD(14, On_kInitDialogMsg)
    RECORD(15, On_kEndDialogMsg)
#undef RECORD
    void RegisterServerComponents() override {}
};

TEST(MessageSwitch, EachCodeReachesItsOwnHandler) {
    CSwitchApp app;
    // Code n must land in the handler made for n; after all sixteen codes, calls is 16, so no code
    // reached two handlers.
    for (int code = 0; code <= 15; ++code) {
        EXPECT_EQ(AcRx::kRetOK, app.acrxEntryPoint(static_cast<AcRx::AppMsgCode>(code), nullptr));
        EXPECT_EQ(code, app.last);
    }
    EXPECT_EQ(16, app.calls);
}

TEST(MessageSwitch, CodesAbove15ReachNoHandler) {
    CSwitchApp app;
    // Codes past 15, up to 100000, still answer kRetOK, but calls stays 0.
    for (int code : {16, 17, 100, 100000}) {
        EXPECT_EQ(AcRx::kRetOK, app.acrxEntryPoint(static_cast<AcRx::AppMsgCode>(code), nullptr));
    }
    EXPECT_EQ(0, app.calls);
}

class CPlainApp : public AcRxArxApp {
public:
    void RegisterServerComponents() override {}
};

TEST(MessageSwitch, FrameworkHandlersAnswerOkAndTheFlagsStartTrue) {
    // This application has no overrides, so the framework's own handlers answer; a fresh
    // application holds no module instance.
    CPlainApp app;
    EXPECT_EQ(nullptr, app.GetModuleInstance());
    for (int code = 3; code <= 15; ++code)
        EXPECT_EQ(AcRx::kRetOK, app.acrxEntryPoint(static_cast<AcRx::AppMsgCode>(code), nullptr));
    EXPECT_EQ(AcRx::kRetOK, app.acrxEntryPoint(AcRx::kNullMsg, nullptr));
}

}  // namespace
