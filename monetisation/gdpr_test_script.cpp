/*
 * Holds at most one subscription to the live gate, with a token of 0 meaning none, and shares
 * IsGDPR_Initialized with the gate's own Start so the country test is not started twice.
 */
#include "monetisation/gdpr_test_script.h"

#include "monetisation/gdpr_manager.h"

namespace snipwell {

void GDPRTestScript::OnEnable() {
    GDPR_Manager* gate = GDPR_Manager::Instance.Get();
    if (gate && listening == 0) listening = gate->StartGameAfterGDPR.Add([] {});
}

void GDPRTestScript::OnDisable() {
    if (GDPR_Manager* gate = GDPR_Manager::Instance.Get()) gate->StartGameAfterGDPR.Remove(listening);
    listening = 0;
}

void GDPRTestScript::Start() {
    GDPR_Manager* gate = GDPR_Manager::Instance.Get();
    if (gate && !gate->IsGDPR_Initialized) gate->InititalizeGDPR();
}

}  // namespace snipwell
