/*
 * Declares the shared dialogs as engine components, together with the builder functions that place
 * them under a parent object. A caller gets a component from a builder, or through one of the
 * Template constants that hold the same function, and then passes text and callback to Open, Init
 * or BindingText. Callbacks are std::function values, so a dialog answers without knowing which
 * screen asked. InstructionMenu differs: its pages go to the builder as a second argument, and no
 * Template constant holds that builder.
 */
#pragma once
// The small screens the lobby and the games share. Each is made from its template when it is
// needed, told what to show and whom to call back, and destroys itself when it is done.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace kiv {

class ConfirmPopup final : public platform::Component {
public:
    void Open(std::function<void(bool)> callback, std::string messageText);
    void OnOkBtnClick();
    void OnCancelBtnClick();
    void Close();
    const char* TypeName() const override { return "ConfirmPopup"; }

    std::function<void(bool)> callback;
    platform::Ref<platform::Label> _messageText;
};

class MessagePopup final : public platform::Component {
public:
    void Open(std::string message);
    void Close();
    const char* TypeName() const override { return "MessagePopup"; }

    platform::Ref<platform::Label> _messageText;
    platform::Ref<platform::Button> closeBtn;
};

class ResultPopup final : public platform::Component {
public:
    void Init(const std::string& time, int moveCount, std::function<void()> callback);
    // The overloads are told apart by argument count: three for a time with a move count, two for
    // a finished text. The class has one label reference for either.
    void Init(std::string result, std::function<void()> callback);
    void OnOkButtonClick();
    const char* TypeName() const override { return "ResultPopup"; }

    platform::Ref<platform::Label> _totalTimeText;
    std::function<void()> callback;
};

class LoadingMenu final : public platform::Component {
public:
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void BindingText(std::string messagetext);
    // The callback may be left out, as GameManager::DeviceRegister does. Invoking an empty
    // std::function throws, so it has to be tested before the call.
    void Close(std::function<void()> callback = {});
    const char* TypeName() const override { return "LoadingMenu"; }

    platform::Ref<platform::CanvasGroup> _cgRoot;
    std::vector<platform::Ref<platform::Picture>> loadingImages;
    platform::Ref<platform::Picture> loadingIcon;
    platform::Ref<platform::Label> _loadingText;

    // Asked for in the constructor, before OnCreated or OnStarted can run. LoadingMenu is the one
    // dialog here that overrides OnFrame.
    LoadingMenu() { WantFrames(); }

private:
    float spin_ = 0;
};

class InstructionMenu final : public platform::Component {
public:
    void OnStarted() override;
    void OnNextBtnClick();
    const char* TypeName() const override { return "InstructionMenu"; }

    std::vector<platform::Ref<platform::Object>> _steps;
    int currentStep = 0;
};

class GameModeSelectMenuBase : public platform::Component {
public:
    // An empty body instead of a pure virtual lets a derived menu with no opening work leave it
    // out.
    virtual void Open() {}
    virtual void Close();
    const char* TypeName() const override { return "GameModeSelectMenuBase"; }
};

// Templates. Each builds the dialog under the parent and returns its component.
ConfirmPopup& MakeConfirmPopup(platform::Object& parent);
MessagePopup& MakeMessagePopup(platform::Object& parent);
ResultPopup& MakeResultPopup(platform::Object& parent);
LoadingMenu& MakeLoadingMenu(platform::Object& parent);
// pages: one text per page.
InstructionMenu& MakeInstructionMenu(platform::Object& parent, const std::vector<std::string>& pages);

// inline gives the program one shared object per template; a plain const in a header would give
// each including source file its own.
inline const platform::Template<ConfirmPopup> kConfirmPopup = MakeConfirmPopup;
inline const platform::Template<MessagePopup> kMessagePopup = MakeMessagePopup;
inline const platform::Template<ResultPopup> kResultPopup = MakeResultPopup;
inline const platform::Template<LoadingMenu> kLoadingMenu = MakeLoadingMenu;

}  // namespace kiv
