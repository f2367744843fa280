#pragma once
#include <cstdint>

class CWidget;
class CWidgetEffectBase;
class gCMemFile;
struct CWidgetEffectRecord;

// Builds widget effects from the effect records inside widget records. The
// record kinds are 'shad' (drop shadow), 'glow', 'ctot' (cut-out), 'grdf'
// (gradient fill), 'brde' (border) and 'txtr' (texture, no payload). Each
// effect class registers how it is made; the factory reads the record's
// fields, hands them to the new effect and adds it to the widget.
class CWidgetEffectConstructor {
public:
    using CreateProc = CWidgetEffectBase* (*)();

    // The maker of a record kind: 0, or 6 for a code that names no record kind.
    static int RegisterEffect(uint32_t recordType, CreateProc create);

    // The stream stands at the payload; a null stream makes the effect with
    // its defaults, under the widget in slot 0. With a widget the effect is
    // added to the slot the record names, else returned without an owner.
    // Every failure is reported where it happens and gives null.
    static CWidgetEffectBase* ConstructEffect(int32_t type, CWidget* widget, gCMemFile* stream);

    // Reads one record's fields (the stream at the payload): 0, or the
    // failing read's code after reporting the field's text.
    static int ReadRecord(uint32_t type, gCMemFile* stream, CWidgetEffectRecord& record);
};
