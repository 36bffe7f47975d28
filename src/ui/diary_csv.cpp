// Export and import of an aquarium's diary as CSV: the request to the
// desktop's file dialog, our own path dialog where the desktop has none,
// and the messages of what was written or read.
//
// Sections: messages · the path dialog · writing and reading · export and import
#include "ui/diary_csv.h"

#include <filesystem>
#include <memory>

#include "diary/csv.h"
#include "domain/errors.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "ui/diary_record.h"
#include "ui/record_parts.h"
#include "ui/widgets.h"

namespace tidewell::ui {

namespace {

// "diary-<random>.tmp" beside the exported file while it is written.
constexpr platform::TempNames kTemps{"diary-", ".tmp"};
// A diary of ten years of daily events is well under 4 MiB.
constexpr std::size_t kImportLimit = 32u << 20;

// --- messages -------------------------------------------------------------------

std::string faultKey(diary::CSVFault f) {
    switch (f) {
        case diary::CSVFault::Empty: return "diary.csv_empty";
        case diary::CSVFault::NotUTF8: return "diary.csv_not_utf8";
        case diary::CSVFault::UnknownColumn: return "diary.csv_unknown_column";
        case diary::CSVFault::TwiceColumn: return "diary.csv_twice_column";
        case diary::CSVFault::MissingColumn: return "diary.csv_missing_column";
        case diary::CSVFault::Quote: return "diary.csv_quote";
        case diary::CSVFault::FieldCount: return "diary.csv_field_count";
        case diary::CSVFault::Time: return "diary.csv_time";
        case diary::CSVFault::Kind: return "diary.csv_kind";
        case diary::CSVFault::DecimalComma: return "diary.csv_decimal_comma";
        case diary::CSVFault::Number: return "diary.csv_number";
        case diary::CSVFault::Percent: return "diary.csv_percent";
        case diary::CSVFault::Amount: return "diary.csv_amount";
        case diary::CSVFault::AmountUnit: return "diary.csv_amount_unit";
        case diary::CSVFault::AmountNotDose: return "diary.csv_amount_not_dose";
    }
    return "diary.csv_empty";
}

// "Line 4: “1,5” in NO3 (mg/L) has a decimal comma: …"
std::string problemText(const i18n::Catalog& cat, const diary::CSVProblem& p) {
    const std::string what = cat.Tp(faultKey(p.Fault), {{"column", p.Column},
                                                         {"value", p.Value},
                                                         {"count", std::to_string(p.Count)},
                                                         {"expected", std::to_string(p.Expected)}});
    return cat.Tp("diary.csv_line", {{"line", std::to_string(p.Line)}, {"what", what}});
}

// A file name from the aquarium's name: the characters no system takes in
// a name become '-'.
std::string fileNameFor(const std::string& tankName) {
    std::string name = tankName.empty() ? std::string("diary") : tankName;
    for (char& c : name) {
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 32)
            c = '-';
    }
    return name + ".csv";
}

platform::FileDialogRequest requestFor(const Services& s, const std::string& tankID, bool save) {
    const auto& cat = s.language.Cat();
    const std::string name = TankName(s, tankID);
    platform::FileDialogRequest r;
    r.Title = cat.Tp(save ? "diary.export_title" : "diary.import_title", {{"name", name}});
    r.AcceptLabel = cat.T(save ? "diary.export_button" : "diary.import_button");
    r.SuggestedName = fileNameFor(name);
    r.FilterName = cat.T("diary.csv_files");
    r.Extension = "csv";
    return r;
}

// --- the path dialog ------------------------------------------------------------

// Our own dialog for a path, for a desktop without a file dialog: act gives
// the problem with the path (the dialog stays open with it) or nothing.
// A save to a file that exists asks for a second press.
void askPath(const Services& s, const platform::FileDialogRequest& r, bool save,
             std::function<FileOutcome(const std::string& path)> act) {
    const auto& cat = s.language.Cat();
    std::string start;
    if (const auto docs = platform::DocumentsDir(); !docs.error) start = docs.path;
    if (save) start = platform::UTF8FromPath(platform::PathFromUTF8(start) / platform::PathFromUTF8(r.SuggestedName));
    else if (!start.empty()) start = platform::UTF8FromPath(platform::PathFromUTF8(start) / "");
    auto path = std::make_shared<std::string>(start);
    auto entry = s.look.NewEntry([path](const std::string& text) { *path = text; });
    entry->SetText(start);
    auto form = toolkit::NewForm();
    form->Append(cat.T("diary.file_path"), Sized(entry, 460));
    auto err = HiddenError();
    toolkit::WidgetPtr body = toolkit::NewVBox({Muted(cat.T("diary.path_hint")), form});
    if (save) body = toolkit::NewVBox({body, Muted(cat.T("diary.csv_note"))});
    auto d = toolkit::NewCustomConfirm(r.Title, r.AcceptLabel, cat.T("action.cancel"), toolkit::NewVBox({body, err}),
                                       nullptr, s.dialogs.Window());
    d->Resize({640, 0});
    std::weak_ptr<toolkit::Dialog> weak = d;
    // The path a replacement was asked for: a second press with it replaces.
    auto askedReplace = std::make_shared<std::string>();
    d->OnAnswer = [s, weak, err, path, save, askedReplace, act = std::move(act)](bool ok) {
        if (!ok) return;
        const auto& cat = s.language.Cat();
        const std::string p = *path;
        const std::filesystem::path fp = platform::PathFromUTF8(p);
        if (p.find_first_not_of(" \t") == std::string::npos) return KeepOpenWith(err, weak, cat.T("diary.path_empty"));
        if (!fp.is_absolute()) return KeepOpenWith(err, weak, cat.T("diary.path_relative"));
        std::error_code ec;
        if (save && std::filesystem::exists(fp, ec) && *askedReplace != p) {
            *askedReplace = p;
            return KeepOpenWith(err, weak, cat.Tp("diary.path_exists", {{"path", p}}));
        }
        const FileOutcome out = act(p);
        if (!out.ok) return KeepOpenWith(err, weak, out.message);
        s.dialogs.ShowInfo(cat.T(save ? "diary.export_done" : "diary.import_done"), out.message);
    };
    d->Show();
}

// Asks the desktop, then acts on the answer on the event thread: the
// desktop's answer acted on with its outcome shown, our own dialog where
// the desktop has none, nothing after a cancel.
void choose(const Services& s, const FileChooser& chooser, const std::string& tankID, bool save,
            std::function<FileOutcome(const std::string& path)> act) {
    const platform::FileDialogRequest r = requestFor(s, tankID, save);
    auto answer = [s, r, save, act](const platform::FileDialogResult& res) {
        switch (res.Status) {
            case platform::FileDialogStatus::Cancelled: return;
            case platform::FileDialogStatus::Unavailable: return askPath(s, r, save, act);
            case platform::FileDialogStatus::Chosen: break;
        }
        const auto& cat = s.language.Cat();
        const FileOutcome out = act(res.Path);
        s.dialogs.ShowInfo(cat.T(out.ok ? (save ? "diary.export_done" : "diary.import_done") : "dialog.error_title"),
                           out.message);
    };
    const auto& pick = save ? chooser.Save : chooser.Open;
    pick(r, [s, answer](platform::FileDialogResult res) { s.dialogs.Later([answer, res] { answer(res); }); });
}

}  // namespace

// --- writing and reading ----------------------------------------------------------

FileOutcome ExportTo(const Services& s, const std::string& tankID, const std::string& path) {
    const auto& cat = s.language.Cat();
    const diary::EventsResult events = s.diary.Store().Events(tankID);
    if (events.err) return {false, s.diary.WriteError(*events.err)};
    const std::string bytes = diary::WriteCSV(events.events, TankName(s, tankID));
    if (!platform::WriteAtomic(path, bytes, kTemps, platform::Durability::Flushed)) {
        const auto why = platform::TroubleName(platform::TroubleAt(path, true));
        return {false, cat.ErrorText(domain::StorageError(why, path))};
    }
    return {true, cat.Tp("diary.exported", {{"count", std::to_string(events.events.size())}, {"path", path}})};
}

FileOutcome ImportFrom(const Services& s, const std::string& tankID, const std::string& path) {
    const auto& cat = s.language.Cat();
    const platform::ReadResult read = platform::ReadFile(path, kImportLimit);
    switch (read.status) {
        case platform::ReadStatus::Ok: break;
        case platform::ReadStatus::NotFound: return {false, cat.Tp("diary.import_not_found", {{"path", path}})};
        case platform::ReadStatus::TooLarge: return {false, cat.Tp("diary.import_too_large", {{"path", path}})};
        case platform::ReadStatus::Failed:
            return {false, cat.Tp("storage.why_" + platform::TroubleName(platform::TroubleAt(path, false)),
                                  {{"file", path}})};
    }
    const diary::CSVRead parsed = diary::ReadCSV(read.bytes, tankID);
    if (parsed.problem)
        return {false, cat.Tp("diary.import_bad", {{"path", path}, {"problem", problemText(cat, *parsed.problem)}})};
    const diary::EventsResult existing = s.diary.Store().Events(tankID);
    if (existing.err) return {false, s.diary.WriteError(*existing.err)};
    const diary::ImportPlan plan = diary::PlanImport(parsed.events, existing.events);
    if (const auto err = s.diary.Store().AddAll(plan.add)) return {false, s.diary.WriteError(*err)};
    if (!plan.add.empty()) s.diary.Changed();
    return {true, cat.Tp("diary.imported", {{"name", TankName(s, tankID)},
                                            {"count", std::to_string(plan.add.size())},
                                            {"skipped", std::to_string(plan.skipped)}})};
}

// --- export and import ------------------------------------------------------------

void ExportDiary(const Services& s, const FileChooser& chooser, const std::string& tankID) {
    if (tankID.empty()) return;
    choose(s, chooser, tankID, true, [s, tankID](const std::string& path) { return ExportTo(s, tankID, path); });
}

void ImportDiary(const Services& s, const FileChooser& chooser, const std::string& tankID) {
    if (tankID.empty()) return;
    choose(s, chooser, tankID, false, [s, tankID](const std::string& path) { return ImportFrom(s, tankID, path); });
}

}  // namespace tidewell::ui
