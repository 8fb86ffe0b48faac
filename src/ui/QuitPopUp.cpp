/*
 * Builds the quit question and routes its two answers to GameManager: Yes goes straight to
 * QuitApp, without hiding the popup first.
 */
#include "ui/QuitPopUp.h"

#include "ui/GameManager.h"
#include "ui/PopupFrame.h"
#include "ui/Widgets.h"

namespace quillrow {

void QuitPopUp::Build(Node& root) {
	Node& panel = MakePopupFrame(root, "Quit Game?", {880, 800});
	// Attached before the buttons, because BindHandler needs the component to point at.
	QuitPopUp& popup = root.AddComponent<QuitPopUp>();
	MakeText(panel, "line", "Leave the game for now?", {0, 130}, {820, 120}, 60, palette::Body);
	// Yes ends at x = -30 and No starts at 30, leaving a 60-unit gap.
	MakeButton(panel, "QuitPopUp.Yes_Btn_Click", "Yes", {-190, -170}, {320, 150}, palette::Warn,
		BindHandler(popup, &QuitPopUp::Yes_Btn_Click));
	MakeButton(panel, "QuitPopUp.No_Btn_Click", "No", {190, -170}, {320, 150}, palette::Calm,
		BindHandler(popup, &QuitPopUp::No_Btn_Click));
}

void QuitPopUp::Yes_Btn_Click() { GameManager::QuitApp(); }

void QuitPopUp::No_Btn_Click() {
	if (GameManager* manager = GameManager::Inst())
		manager->HidePopUp();
}

}  // namespace quillrow
