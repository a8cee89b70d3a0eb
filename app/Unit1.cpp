#include "Unit1.h"

#include "BackupRequest.h"
#include "DateTime.h"

TForm1::TForm1() : TForm(":/forms/Unit1.dfm") {}

// The date field starts with today's stamp; it is not updated later.
void TForm1::FormCreate(TObject*) { Edit5->SetText(MakeDateStamp(Now())); }
