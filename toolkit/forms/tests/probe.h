// Controls and listeners that record what reaches them, for the forms tests.
#pragma once

#include <string>
#include <vector>

#include "toolkit/forms/core/control.h"

namespace forms_test {

// A plain control that writes down every pointer, key, text, focus and timer event.
class Probe : public Control {
  public:
    Probe(Container* container, const std::wstring& id, SkinScope scope = SCOPE_SECTION)
        : Control(container, id, scope) {}

    // The four pen events share note(), so their entries differ only in the leading word.
    void on_pen_down(Point p, uint32_t flags) override { note("pen_down", p, flags); }
    void on_pen_up(Point p, uint32_t flags) override { note("pen_up", p, flags); }
    void on_context_down(Point p, uint32_t flags) override { note("context_down", p, flags); }
    void on_context_up(Point p, uint32_t flags) override { note("context_up", p, flags); }
    // The entry is added before the answer is given, so text is recorded whether or not the probe
    // claims to handle it. Each wide character is cut to one char, so only plain ASCII text reads
    // back unchanged.
    bool on_text(const std::wstring& text) override {
        events.push_back("text " + std::string(text.begin(), text.end()));
        return handles_text;
    }
    // Records the key's number in decimal and returns false, so a key is never reported as handled
    // here.
    bool on_key_down(KeyCode key) override {
        events.push_back("key_down " + std::to_string(key));
        return false;
    }
    void on_focus_gained() override {
        if (record_focus)
            events.push_back("focus");
    }
    void on_focus_lost() override {
        if (record_focus)
            events.push_back("blur");
    }

    std::vector<std::string> events;
    bool handles_text = false;
    // Off by default, so focus changes add no entries to events unless a test asks for them.
    bool record_focus = false;

  private:
    // Joins the event word, the point and the flags: a press at (3, 4) with flags 1 becomes
    // "pen_down 3,4 1".
    void note(const char* what, Point p, uint32_t flags) {
        events.push_back(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y) +
                         " " + std::to_string(flags));
    }
};

// A listener that writes down the clicks and commands that rise to it.
class Listener : public OwnerInterface {
  public:
    // Adds one entry to clicks and one to points per call, so the same index in both means the
    // same click. A null sender is stored as an empty id.
    void on_click(Control* sender, Point point) override {
        clicks.push_back(sender ? sender->id() : L"");
        points.push_back(point);
    }
    void on_command(const std::wstring& id) override { commands.push_back(id); }
    void on_track(Control*, double value) override { tracks.push_back(value); }
    // Only the number of calls is kept; the new position has to be read from the control itself.
    void on_track_set(Control*) override { ++track_sets; }
    void on_item_click(Control*, GridCell cell) override { item_clicks.push_back(cell); }
    void on_item_context(Control*, GridCell cell) override { item_contexts.push_back(cell); }
    void on_header_click(Control*, int32_t column) override { header_clicks.push_back(column); }
    void on_inplace_edit_end(Control*, const InplaceEditEnd& end) override {
        edit_ends.push_back(end);
    }
    void on_selection_change(Control*, int32_t value) override {
        selection_changes.push_back(value);
    }
    std::vector<std::wstring> clicks;
    std::vector<Point> points;
    std::vector<std::wstring> commands;
    std::vector<double> tracks;
    int track_sets = 0;
    std::vector<GridCell> item_clicks;
    std::vector<GridCell> item_contexts;
    std::vector<int32_t> header_clicks;
    std::vector<InplaceEditEnd> edit_ends;
    std::vector<int32_t> selection_changes;
};

} // namespace forms_test
