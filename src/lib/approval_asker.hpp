#pragma once
// How this run asks the user to approve a program a setting names: the native
// dialog, or, under the automation switch only, an answer a test gives through
// the environment (as the file dialogs' answers are given).
namespace quorvane::lib {

// Under `automation`, QUORVANE_E2E_APPROVAL_ANSWER_FILE names a file read at
// each question, else QUORVANE_E2E_APPROVAL_ANSWER holds the answer: "allow"
// approves, any other text (or an unreadable file) refuses. With neither set,
// or without the switch, the native dialog asks.
void install_approval_asker(bool automation);

}  // namespace quorvane::lib
