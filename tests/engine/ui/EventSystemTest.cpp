/*
 * Drives the UI with injected mouse, touch, key and text input and checks which element reacts.
 * Positions are given in canvas units from the middle of the screen, and At turns them into the
 * screen points that raycasts and input take. Tests of hit order ask the EventSystem directly,
 * while the others count clicks through listeners. Injected input takes effect when a frame runs,
 * so a press and its release are mostly put in separate frames.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/InputField.h"

namespace {

using uitest::UiFixture;

// Returns null when nothing is hit; hit.graphic is read only after a successful raycast.
sw::GameObject* HitObject(glm::vec2 screenPoint) {
    sw::EventSystem::RaycastResult hit;
    if (!sw::EventSystem::Current().Raycast(screenPoint, hit)) return nullptr;
    return hit.graphic->gameObject();
}

TEST_F(UiFixture, ChildrenAndLaterSiblingsAreHitFirst) {
    // Along x, A covers -200 to 200, B -50 to 50 and C 50 to 150. So -20 lies in A and B, 60 in A
    // and C, -150 in A alone, and 300 in none of them.
    sw::Image* a = Panel("A", canvasObject, {0, 0}, {400, 400});
    sw::Image* b = Panel("B", a->gameObject(), {0, 0}, {100, 100});
    sw::Image* c = Panel("C", canvasObject, {100, 0}, {100, 100});
    EXPECT_EQ(HitObject(At({-20, 0})), b->gameObject());  // child over its parent
    EXPECT_EQ(HitObject(At({60, 0})), c->gameObject());   // later sibling over A and B
    EXPECT_EQ(HitObject(At({-150, 0})), a->gameObject());
    EXPECT_EQ(HitObject(At({300, 0})), nullptr);
    EXPECT_FALSE(sw::EventSystem::Current().IsPointerOverUI(At({300, 0})));

    // Making A the last sibling puts it over C.
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(HitObject(At({60, 0})), a->gameObject());
}

TEST_F(UiFixture, HigherSortingOrderCanvasIsOnTop) {
    sw::Image* low = Panel("Low", canvasObject, {0, 0}, {200, 200});
    sw::GameObject* overlayCanvas = sw::GameObject::Create("Overlay");
    auto* second = overlayCanvas->AddComponent<sw::Canvas>();
    sw::Image* high = Panel("High", overlayCanvas, {0, 0}, {200, 200});
    // Equal order: the canvas that came later is on top.
    EXPECT_EQ(HitObject(At({0, 0})), high->gameObject());
    // The first canvas still has order 0, so -1 puts the second one beneath it. Giving the first
    // -2 turns them round again, as -2 is less than -1.
    second->SetSortingOrder(-1);
    EXPECT_EQ(HitObject(At({0, 0})), low->gameObject());
    canvas->SetSortingOrder(-2);
    EXPECT_EQ(HitObject(At({0, 0})), high->gameObject());
    // An inactive canvas takes no hits, whatever its sorting order.
    overlayCanvas->SetActive(false);
    EXPECT_EQ(HitObject(At({0, 0})), low->gameObject());
}

TEST_F(UiFixture, HiddenDisabledAndNonTargetGraphicsLetTouchesThrough) {
    int clicks = 0;
    MakeButton("Button", canvasObject, {0, 0}, {200, 200}, &clicks);
    // Created after the button and larger than it, so while it takes raycasts it shields the
    // button completely.
    sw::Image* cover = Panel("Cover", canvasObject, {0, 0}, {300, 300});

    cover->gameObject()->SetActive(false);
    Click(At({0, 0}));
    cover->gameObject()->SetActive(true);
    cover->SetEnabled(false);
    Click(At({0, 0}));
    cover->SetEnabled(true);
    cover->SetRaycastTarget(false);
    Click(At({0, 0}));
    // One click for each way of letting the touch through: object inactive, graphic disabled,
    // raycast target off. The next click meets the restored cover, so the count stays at 3.
    EXPECT_EQ(clicks, 3);
    cover->SetRaycastTarget(true);
    Click(At({0, 0}));
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiFixture, CanvasGroupsDecideBlockingAndInteraction) {
    int lower = 0, upper = 0;
    MakeButton("Lower", canvasObject, {0, 0}, {200, 200}, &lower);
    // The panel has no graphic of its own, so the group is tested through the upper button alone.
    sw::GameObject* panel = Element("Panel", canvasObject, {0, 0}, {600, 600})->gameObject();
    auto* group = panel->AddComponent<sw::CanvasGroup>();
    sw::Button* upperButton = MakeButton("Upper", panel, {0, 0}, {100, 100}, &upper);

    Click(At({0, 0}));
    EXPECT_EQ(upper, 1);

    // A transparent group still blocks; only blocksRaycasts lets touches through.
    group->SetAlpha(0.0f);
    Click(At({0, 0}));
    EXPECT_EQ(upper, 2);
    // With blocking off the touch passes the whole group and reaches the lower button, so lower
    // rises while upper stays at 2.
    group->SetBlocksRaycasts(false);
    Click(At({0, 0}));
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 2);

    // Not interactable: the upper button is hit, does nothing, and shields the lower one.
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    EXPECT_FALSE(upperButton->IsInteractable());
    Click(At({0, 0}));
    EXPECT_EQ(upper, 2);
    EXPECT_EQ(lower, 1);
    EXPECT_TRUE(sw::EventSystem::Current().IsPointerOverUI(At({0, 0})));

    // A group that ignores its parents starts afresh.
    auto* own = upperButton->gameObject()->AddComponent<sw::CanvasGroup>();
    own->SetIgnoreParentGroups(true);
    group->SetBlocksRaycasts(false);
    EXPECT_TRUE(upperButton->IsInteractable());
    Click(At({0, 0}));
    EXPECT_EQ(upper, 3);
}

// A control looks at its groups again whenever they or the hierarchy change, however the
// change comes about.
TEST_F(UiFixture, AControlFollowsItsGroupsThroughEveryKindOfChange) {
    int clicks = 0;
    sw::GameObject* locked = Element("Locked", canvasObject, {0, 0}, {600, 600})->gameObject();
    auto* group = locked->AddComponent<sw::CanvasGroup>();
    group->SetInteractable(false);
    sw::GameObject* free = Element("Free", canvasObject, {0, 0}, {600, 600})->gameObject();
    sw::Button* button = MakeButton("Button", free, {0, 0}, {100, 100}, &clicks);
    // Here and after each change below the answer is read with no frame in between, so it must be
    // up to date at once and not merely by the next frame.
    EXPECT_TRUE(button->IsInteractable());

    // Both parents are the same size in the same place, and false keeps the local placement, so
    // the button stays under the later click at the centre.
    button->transform()->SetParent(locked->transform(), false);
    EXPECT_FALSE(button->IsInteractable()) << "moved under a locked group";
    group->SetEnabled(false);
    EXPECT_TRUE(button->IsInteractable()) << "the group disabled";
    group->SetEnabled(true);
    EXPECT_FALSE(button->IsInteractable()) << "the group enabled again";
    // Removes the group immediately, so the next line already sees a hierarchy without it.
    sw::DestroyImmediate(group);
    EXPECT_TRUE(button->IsInteractable()) << "the group gone";
    Frame();
    Click(At({0, 0}));
    EXPECT_EQ(clicks, 1);
}

// One press and release: down and up are screen points, and clicks is the count expected on the
// first button. The second button must stay at 0 in every case.
struct ClickCase {
    const char* name;
    glm::vec2 down, up;
    int clicks;
};

TEST_F(UiFixture, ButtonClicksOnlyWhenPressedAndReleasedOverIt) {
    int first = 0, second = 0;
    // Along x the buttons cover -300 to -100 and 100 to 300, which leaves (0, 0) as bare canvas
    // between them. Releasing at (-150, 50) is a different point but still on the first button.
    MakeButton("First", canvasObject, {-200, 0}, {200, 200}, &first);
    MakeButton("Second", canvasObject, {200, 0}, {200, 200}, &second);
    const ClickCase cases[] = {
        {"press and release over it", At({-200, 0}), At({-150, 50}), 1},
        {"released outside", At({-200, 0}), At({0, 0}), 0},
        {"pressed outside", At({0, 0}), At({-200, 0}), 0},
        {"released over another button", At({-200, 0}), At({200, 0}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so the counts don't add up; it also leaves first at 0 for the drag
        // after the loop.
        first = second = 0;
        Click(c.down, c.up);
        EXPECT_EQ(first, c.clicks);
        EXPECT_EQ(second, 0);
    }
    // Leaving and coming back before the release still clicks.
    input.InjectMouseButton(true, At({-200, 0}));
    // The press, the move away and the release each get a frame of their own, so the button really
    // sees the pointer leave before it returns.
    Frame();
    input.InjectMouseMove(At({0, 0}));
    Frame();
    input.InjectMouseButton(false, At({-200, 0}));
    Frame();
    EXPECT_EQ(first, 1);
}

TEST_F(UiFixture, TouchesClickOncePerFingerAndCancelledTouchesNever) {
    int left = 0, right = 0;
    MakeButton("Left", canvasObject, {-200, 0}, {200, 200}, &left);
    MakeButton("Right", canvasObject, {200, 0}, {200, 200}, &right);
    // The first finger also drives the mouse; that copy must not click a second time.
    input.InjectTouch(1, sw::TouchPhase::Began, At({-200, 0}));
    input.InjectTouch(2, sw::TouchPhase::Began, At({200, 0}));
    Frame();
    input.InjectTouch(1, sw::TouchPhase::Ended, At({-200, 0}));
    input.InjectTouch(2, sw::TouchPhase::Ended, At({200, 0}));
    Frame();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);

    input.InjectTouch(3, sw::TouchPhase::Began, At({-200, 0}));
    Frame();
    // Cancelled over the very button it pressed, so the position alone would make a click; only
    // the phase prevents it.
    input.InjectTouch(3, sw::TouchPhase::Canceled, At({-200, 0}));
    Frame();
    EXPECT_EQ(left, 1);
}

TEST_F(UiFixture, PressedStateTintsAndLosingInteractionMidPressCancelsTheClick) {
    int clicks = 0;
    sw::Button* b = MakeButton("B", canvasObject, {0, 0}, {200, 200}, &clicks);
    sw::Graphic* g = b->targetGraphic();
    ASSERT_NE(g, nullptr);
    input.InjectMouseButton(true, At({0, 0}));
    // Ten frames give the colour fade time to finish, which the exact comparison with the pressed
    // colour below relies on.
    engine.StepFrames(10, uitest::kDt);
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(g->crossFadeColor(), b->colors().pressedColor);

    // Switched off while the pointer is still down, so the release over the button finds a control
    // that must no longer click.
    b->SetInteractable(false);
    input.InjectMouseButton(false, At({0, 0}));
    engine.StepFrames(10, uitest::kDt);
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(g->crossFadeColor(), b->colors().disabledColor);

    b->SetInteractable(true);
    engine.StepFrames(10, uitest::kDt);
    EXPECT_EQ(g->crossFadeColor(), b->colors().normalColor);
}

TEST_F(UiFixture, ButtonAddedBeforeItsImageStillTintsAndClicks) {
    sw::GameObject* go = Element("B", canvasObject, {0, 0}, {200, 200})->gameObject();
    // There is no Image to tint yet, so the button has to find its target graphic after the Image
    // is added.
    auto* button = go->AddComponent<sw::Button>();
    auto* image = go->AddComponent<sw::Image>();
    int clicks = 0;
    button->onClick.Add([&clicks] { ++clicks; });
    EXPECT_EQ(button->targetGraphic(), image);
    Click(At({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, ListenersCanBeRemovedAndAButtonMayDestroyItselfOnClick) {
    int clicks = 0;
    sw::Button* b = MakeButton("B", canvasObject, {0, 0}, {200, 200}, &clicks);
    const sw::EventToken token = b->onClick.Add([&clicks] { clicks += 10; });
    Click(At({0, 0}));
    // Both listeners run on one click: 1 + 10 = 11. With the second removed, the next click adds
    // just 1.
    EXPECT_EQ(clicks, 11);
    b->onClick.Remove(token);
    // Watches the object without relying on the raw pointer b, and tests false once the object is
    // destroyed.
    sw::Ref<sw::GameObject> object(b->gameObject());
    // Destroys the button while its own click event is being delivered, so delivery has to survive
    // its owner's end. The counting listener still adds its 1, and the third click finds nothing
    // to press.
    b->onClick.Add([b] { sw::Destroy(b->gameObject()); });
    Click(At({0, 0}));
    EXPECT_EQ(clicks, 12);
    EXPECT_FALSE(object);
    Click(At({0, 0}));
    EXPECT_EQ(clicks, 12);
}

TEST_F(UiFixture, InputFieldEditsUntilReturnOrAPressElsewhere) {
    sw::Image* box = Panel("Field", canvasObject, {0, 0}, {400, 100});
    auto* field = box->gameObject()->AddComponent<sw::InputField>();
    sw::Text* label = Element("Label", box->gameObject(), {0, 0}, {400, 100})
                          ->gameObject()
                          ->AddComponent<sw::Text>();
    // The label is a child covering the whole field and would be hit first, so it must let touches
    // through to the box.
    label->SetRaycastTarget(false);
    field->SetTextComponent(label);
    field->SetCharacterLimit(4);
    std::vector<std::string> changes, ends;
    field->onValueChanged.Add([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.Add([&](const std::string& s) { ends.push_back(s); });

    input.InjectText("ignored");  // not focused yet
    Click(At({0, 0}));
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->text(), "");

    input.InjectText("a\xE6\x97\xA5");  // "a" and a three-byte character
    input.InjectText("bcd\x01");        // cut at four characters; control bytes dropped
    Frame();
    // The literal is split because b and c are hex digits and would be read as part of the \xA5
    // escape. The result is four characters in six bytes, so the limit counts characters.
    EXPECT_EQ(field->text(),
              "a\xE6\x97\xA5"
              "bc");
    EXPECT_EQ(label->text(), field->text());
    // Press and release arrive before the same frame, and the key must still delete one character.
    // The two presses remove c and then b, and the further idle frame removes nothing.
    input.InjectKey(sw::KeyCode::Backspace, true);
    input.InjectKey(sw::KeyCode::Backspace, false);
    Frame();
    input.InjectKey(sw::KeyCode::Backspace, true);
    input.InjectKey(sw::KeyCode::Backspace, false);
    Frame();
    Frame();
    EXPECT_EQ(field->text(), "a\xE6\x97\xA5");
    input.InjectText("\n");
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"a\xE6\x97\xA5"}));
    // One change for the two pieces of text that arrived in a single frame, plus one for each
    // backspace. Ending the edit adds none.
    EXPECT_EQ(changes.size(), 3u);

    Click(At({0, 0}));
    EXPECT_TRUE(field->isFocused());
    Click(At({400, 400}));  // a press on no UI ends editing too
    EXPECT_FALSE(field->isFocused());
    // Ending an edit reports the text even though nothing was typed this time.
    EXPECT_EQ(ends.size(), 2u);

    // FF can't occur in UTF-8, and C3 starts a two-byte character whose second byte is absent.
    field->SetText("x\xFFy\xC3");  // invalid UTF-8 is dropped
    EXPECT_EQ(field->text(), "xy");
}

}  // namespace
