#pragma once
// Registers the toolkit's components with platform::TypeRegistry (so scene files can name them)
// and the input-script verb
//   T click OBJECT
// which presses the primary pointer on the centre of the named widget (World::Find: a name or a
// path, active objects only) in the frame the line comes due and releases it there in the next
// frame. A name that finds no active object, or an object that is not a widget, fails the
// script's run with the line's number. Safe to call more than once.
namespace platform::ui {

void RegisterUiTypes();

}  // namespace platform::ui
