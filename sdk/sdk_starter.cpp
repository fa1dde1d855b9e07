#include "sdk/sdk_starter.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace Qorvel {

void SDKStarter::Start() {
    if (snip::GameObject* i = intro.Get()) i->SetActive(false);
    // The splash scene loads during the intro, so it can appear the moment the SDK is up.
    asyncOperation = gameObject()->world()->GetSystem<snip::SceneManager>().LoadSceneAsync(kSplashScene);
    asyncOperation.SetAllowSceneActivation(false);
    StartRoutine(IeStartSDK());
}

snip::Routine SDKStarter::IeStartSDK() {
    if (snip::GameObject* i = intro.Get()) i->SetActive(true);
    co_await snip::Wait(kIntroSeconds);
    if (snip::GameObject* i = intro.Get()) i->SetActive(false);
    if (snip::GameObject* sdk = qorvelSDK.Get()) {
        sdk->SetActive(true);
        gameObject()->world()->DontDestroyOnLoad(sdk);
    }
    asyncOperation.SetAllowSceneActivation(true);
}

}  // namespace Qorvel
