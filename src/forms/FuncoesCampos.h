#pragma once
class QWidget;

// The browse and edit states of a parameter window. Every data-entry control,
// grid and button of the window is switched by its kind:
// - data-aware entry controls (a widget with the property "campo", or a date
//   edit bound to a field): browse disabled on grey, edit enabled on white;
// - plain line edits and memos (a memo with the property "tag" 99 is left
//   alone): as above, and emptied in both states;
// - plain combo boxes: browse disabled on grey with no item chosen, edit enabled;
// - check boxes and speed buttons (property "speedButton"): disabled, enabled;
// - grids: by their "tag" 2 or 55 (see the .cpp);
// - buttons: "BtnOk" and "BtnCancel" work only while editing, the others only
//   while browsing; a button with "tag" 2 the other way round.
void DesabilitaCampos(QWidget* janela);
void HabilitaCampos(QWidget* janela);
