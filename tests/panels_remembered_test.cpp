// The panel switches and the delayed panel, and what they remember in the store across a
// scene reload and a relaunch on the same data folder.

#include "panels/Ate.h"
#include "panels/Ate2.h"
#include "panels/Ate3.h"
#include "panels/ButtonClickHandler.h"
#include "panels/CloseUI.h"
#include "panels/OpButton.h"
#include "panels/ShowUIAfterDelay.h"
#include "panels/UIClose.h"
#include "panels_fixture.h"
#include "tests/temp_dir.h"

namespace tapfall::testing {
namespace {

using nlohmann::json;

const std::string kNoUIObject = "warning UI object is not assigned!";
const std::string kNoObjectToHide = "warning Object to hide is not assigned!";

// Scenes: "Ate" and "Ate2" switch the lists [A, none, Both] on and [C, Both] off ("Ate2" has
// a missing element in the middle of its hide list too); "AteOther" has an Ate that shows
// "Other"; "SignInPanels" has an Ate3 (shows "Switched", hides "Badge") and a
// ShowUIAfterDelay of 10 seconds on "Delayed".
class PanelsRememberedTest : public PanelsTest {};

TEST_F(PanelsRememberedTest, AnAteSwitchIsRepeatedAtEveryStartOfAnyAte) {
    TempDir data;
    open("Ate", data.path());
    frames(1);
    EXPECT_FALSE(shown("A"));
    EXPECT_TRUE(shown("C"));
    EXPECT_TRUE(store().entries().empty());

    script<Ate>("Switch").SwitchUI();
    EXPECT_TRUE(shown("A"));
    EXPECT_FALSE(shown("Both")); // in both lists: the hide list comes second
    EXPECT_FALSE(shown("C"));
    EXPECT_EQ(takeLog(), std::vector<std::string>{kNoUIObject});
    EXPECT_EQ(store().toJson(), (json{{"UIState", 1}}));
    EXPECT_FALSE(store().hasUnsavedChanges());

    game().scenes().loadScene("Ate");
    frames(2);
    EXPECT_TRUE(shown("A"));
    EXPECT_FALSE(shown("C"));
    EXPECT_EQ(takeLog(), std::vector<std::string>{kNoUIObject});

    open("AteOther", data.path());
    EXPECT_FALSE(shown("Other"));
    frames(1);
    EXPECT_TRUE(shown("Other"));
}

TEST_F(PanelsRememberedTest, AnAteStartsAsTheSceneHasItUnlessTheStoreHoldsExactlyOne) {
    for (const json& entry : {json(0), json(2), json("1")}) {
        SCOPED_TRACE(entry.dump());
        open("Ate");
        if (entry.is_string())
            store().setString("UIState", entry.get<std::string>());
        else
            store().setInt("UIState", entry.get<int>());
        frames(1);
        EXPECT_FALSE(shown("A"));
        EXPECT_TRUE(shown("C"));
        EXPECT_TRUE(takeLog().empty());
    }
}

TEST_F(PanelsRememberedTest, Ate2SwitchesBothListsAndStoresNothing) {
    open("Ate2");
    frames(1);
    script<Ate2>("Switch").SwitchUI();
    EXPECT_TRUE(shown("A"));
    EXPECT_FALSE(shown("Both"));
    EXPECT_FALSE(shown("C"));
    EXPECT_EQ(takeLog(), (std::vector<std::string>{kNoUIObject, kNoObjectToHide}));
    EXPECT_TRUE(store().entries().empty());
}

TEST_F(PanelsRememberedTest, ThePlainScriptsShowOrHideWhatIsSetAndWarnOnlyInTheirLists) {
    open("Plain");
    frames(1);
    script<ButtonClickHandler>("Set").SwitchUI();
    EXPECT_TRUE(shown("ShowA"));
    EXPECT_TRUE(shown("ShowB"));
    EXPECT_EQ(takeLog(), std::vector<std::string>{kNoUIObject});
    script<CloseUI>("Set").CloseUIElements();
    EXPECT_FALSE(shown("CloseA"));
    EXPECT_FALSE(shown("CloseB"));
    EXPECT_EQ(takeLog(), std::vector<std::string>{"warning UI element is not assigned!"});

    script<OpButton>("Set").SwitchUI();
    script<UIClose>("Set").CloseUIElement();
    script<OpButton>("Unset").SwitchUI();
    script<UIClose>("Unset").CloseUIElement();
    EXPECT_TRUE(shown("One"));
    EXPECT_FALSE(shown("Two"));
    EXPECT_TRUE(takeLog().empty());
    EXPECT_TRUE(store().entries().empty());
}

TEST_F(PanelsRememberedTest, TheSignInFlagIsOneSwitchForAte3AndShowUIAfterDelay) {
    TempDir data;
    open("SignInPanels", data.path());
    frames(1);
    script<Ate3>("Panels").SwitchUI();
    EXPECT_TRUE(shown("Switched"));
    EXPECT_FALSE(shown("Badge"));
    EXPECT_FALSE(shown("Delayed"));
    EXPECT_EQ(store().toJson(), (json{{"签到", 1}}));

    // Relaunched: both show their panels at start, the delayed one before its wait.
    open("SignInPanels", data.path());
    frames(1);
    EXPECT_TRUE(shown("Delayed"));
    EXPECT_TRUE(shown("Switched"));
    EXPECT_FALSE(shown("Badge"));
    script<ShowUIAfterDelay>("Panels").HideUI();
    EXPECT_FALSE(shown("Delayed"));
    EXPECT_EQ(store().toJson(), (json{{"签到", 0}}));

    // Off for both; a finished wait turns it on again for both.
    open("SignInPanels", data.path());
    frames(1);
    EXPECT_FALSE(shown("Delayed"));
    EXPECT_FALSE(shown("Switched"));
    EXPECT_TRUE(shown("Badge"));
    frames(599);
    EXPECT_FALSE(shown("Delayed"));
    frames(1); // 10 seconds
    EXPECT_TRUE(shown("Delayed"));
    EXPECT_EQ(store().toJson(), (json{{"签到", 1}}));

    open("SignInPanels", data.path());
    frames(1);
    EXPECT_TRUE(shown("Switched"));
    EXPECT_TRUE(shown("Delayed"));
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(PanelsRememberedTest, HideUIHidesOnlyWhatItShowedAndDoesNotEndTheWait) {
    open("SignInPanels");
    frames(1);
    at("Delayed").setActive(true); // visible, but not shown by the script
    script<ShowUIAfterDelay>("Panels").HideUI();
    EXPECT_TRUE(shown("Delayed"));
    EXPECT_TRUE(store().entries().empty());

    open("SignInPanels");
    store().setInt("签到", 1);
    frames(1);
    script<ShowUIAfterDelay>("Panels").HideUI();
    EXPECT_FALSE(shown("Delayed"));
    EXPECT_EQ(store().getInt("签到", -1), 0);
    frames(600);
    EXPECT_TRUE(shown("Delayed"));
    EXPECT_EQ(store().getInt("签到", -1), 1);
}

TEST_F(PanelsRememberedTest, TheDefaultDelayIsADayOfRunningInTheScene) {
    open("Empty");
    SceneObject& panel = make("Panel", false);
    make("Holder").addComponent<ShowUIAfterDelay>().uiElementToShow = &panel;
    game().time().fixedDeltaTime = 600; // hour-long frames, without physics steps to speak of
    frames(1);
    frames(23, 3600);
    EXPECT_FALSE(panel.activeSelf());
    frames(1, 3600);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(store().getInt("签到", -1), 1);
}

TEST_F(PanelsRememberedTest, WithoutItsPanelTheDelayedPanelFailsWhereItWouldShowIt) {
    // With the flag on, the routine fails in its first step and never waits; otherwise it
    // fails when the wait ends, before anything is stored.
    for (const bool flagged : {false, true}) {
        SCOPED_TRACE(flagged);
        open("Empty");
        if (flagged) store().setInt("签到", 1);
        const json before = store().toJson();
        make("Bare").addComponent<ShowUIAfterDelay>().delayTime = 1;
        frames(1);
        const std::vector<std::string> atStart = takeLog();
        frames(60);
        const std::vector<std::string> afterWait = takeLog();
        const std::vector<std::string>& failed = flagged ? atStart : afterWait;
        EXPECT_TRUE((flagged ? afterWait : atStart).empty());
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed[0].rfind("error ShowUIAfterDelay", 0), 0u) << failed[0];
        EXPECT_NE(failed[0].find("MissingReferenceError"), std::string::npos) << failed[0];
        EXPECT_EQ(store().toJson(), before);
    }
}

} // namespace
} // namespace tapfall::testing
