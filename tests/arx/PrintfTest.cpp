// acutPrintf writes to the command line with the Windows wide-format rules.
#include "ArxTest.h"
#include "adslib.h"

namespace {

using PrintfTest = ArxTest;

// %s takes a wide string and %S a narrow one; %5.2f pads 2.50 to five characters, and %-4d pads -7
// on the right to four.
TEST_F(PrintfTest, WideFormatsFollowTheWindowsConvention) {
    acutPrintf(L"Failure [%s]\n", L"No entities selected");
    acutPrintf(L"Successfully exported %d meshes to a STL file\n", 3);
    acutPrintf(L"%S|%5.2f|%-4d|%%|%c\n", "narrow", 2.5, -7, L'x');
    EXPECT_EQ(
        L"Failure [No entities selected]\n"
        L"Successfully exported 3 meshes to a STL file\n"
        L"narrow| 2.50|-7  |%|x\n",
        transcript());
}

TEST_F(PrintfTest, ReturnsTheNumberOfCharactersWritten) {
    EXPECT_EQ(5, acutPrintf(L"%s", L"abcde"));
    // A null format prints nothing and returns 0.
    EXPECT_EQ(0, acutPrintf(nullptr));
}

TEST_F(PrintfTest, PromptAndAlert) {
    // The prompt is written as given, with no newline added.
    acedPrompt(L"\nSelect objects: ");
    EXPECT_EQ(L"\nSelect objects: ", transcript());
    acedAlert(L"Something happened");
    // acedAlert adds one Message entry holding the text to the UI log.
    ASSERT_EQ(1u, host().uiLog().size());
    EXPECT_EQ(AcHost::UiKind::Message, host().uiLog()[0].kind);
    EXPECT_EQ(L"Something happened", host().uiLog()[0].text);
}

}  // namespace
