#include "ui/ContextMenuHooks.h"

#include <memory>

namespace dzt::ui {

namespace {

struct Globals {
    KeyboardHookList keyboardHooks { 10 };
    RightButtonHookList rightButtonHooks { 10 };
    CString sharedText;
};

std::unique_ptr<Globals>& globals()
{
    static std::unique_ptr<Globals> g;
    return g;
}

Globals& ensure()
{
    if (!globals())
        globals() = std::make_unique<Globals>();
    return *globals();
}

} // namespace

KeyboardHookList& contextMenuKeyboardHooks()
{
    return ensure().keyboardHooks;
}

RightButtonHookList& contextMenuRightButtonHooks()
{
    return ensure().rightButtonHooks;
}

CString& contextMenuSharedText()
{
    return ensure().sharedText;
}

bool contextMenuHooksExist()
{
    return globals() != nullptr;
}

void createContextMenuHooks()
{
    ensure();
}

void destroyContextMenuHooks()
{
    globals().reset();
}

} // namespace dzt::ui

constinit const dzt::StateRegistration kContextMenuHooksState { "context-menu hook lists", &dzt::ui::createContextMenuHooks, &dzt::ui::destroyContextMenuHooks, nullptr };
