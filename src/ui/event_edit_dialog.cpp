// The dialog that moves a stored event to another time.
#include <memory>

#include "diary/stamp.h"
#include "ui/diary_record.h"
#include "ui/record_parts.h"

namespace tidewell::ui {

void ShowTimeDialog(const Services& s, diary::Event e, RecordedFunc done) {
    const auto& cat = s.language.Cat();
    auto when = std::make_shared<std::string>(vm::WhenText(e.At, cat.Lang()));
    auto head = HeadForm(s, e.TankID, *when, [when](const std::string& text) { *when = text; });
    auto err = HiddenError();
    auto d = toolkit::NewCustomConfirm(cat.T("diary.edit_title"), cat.T("settings.save"), cat.T("action.cancel"),
                                       toolkit::NewVBox({head, err}), nullptr, s.dialogs.Window());
    d->Resize({520, 0});
    std::weak_ptr<toolkit::Dialog> weak = d;
    d->OnAnswer = [s, weak, err, when, e, done = std::move(done)](bool ok) mutable {
        if (!ok) return;
        std::string problem;
        if (const auto t = diary::ParseDateTime(*when)) {
            // A time left as it was keeps its offset (it may lie in the hour
            // that repeats); a new one takes the zone's offset there.
            if (*t != e.At) e.Offset = diary::ZoneOffsetAt(*t);
            e.At = *t;
            if (const auto failed = s.diary.Store().Update(e); failed) {
                problem = s.diary.WriteError(*failed);
            } else {
                s.diary.Changed();
                if (done) done(e);
                return;
            }
        } else {
            problem = s.language.Cat().T("diary.invalid_when");
        }
        KeepOpenWith(err, weak, problem);
    };
    d->Show();
}

}  // namespace tidewell::ui
