object Form1: TForm1
  Left = 195
  Top = 112
  ClientWidth = 557
  ClientHeight = 348
  Caption = 'MySQL 資料庫備份'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = '細明體'
  Font.Style = []
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object GroupBox1: TGroupBox
    Left = 0
    Top = 0
    Width = 557
    Height = 348
    Align = alClient
    TabOrder = 0
    object Label1: TLabel
      Left = 16
      Top = 272
      Width = 252
      Height = 13
      Caption = '如果要執行遠端備份，需在mysql>開權限'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clMaroon
      Font.Height = -13
      Font.Name = '細明體'
      Font.Style = []
      ParentFont = False
    end
    object Label2: TLabel
      Left = 16
      Top = 288
      Width = 532
      Height = 13
      Caption = '例：mysql> grant all on *.* to username@192.168.1.10 identified by ''password'';'
    end
    object Label3: TLabel
      Left = 16
      Top = 304
      Width = 203
      Height = 13
      Caption = '如果要開一class ip 權限,如下:'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clMaroon
      Font.Height = -13
      Font.Name = '細明體'
      Font.Style = []
      ParentFont = False
    end
    object Label4: TLabel
      Left = 16
      Top = 320
      Width = 525
      Height = 13
      Caption = 'mysql> grant all on *.* to username@"192.168.1.%" identified by ''password'';'
    end
    object Label5: TLabel
      Left = 294
      Top = 64
      Width = 42
      Height = 13
      Caption = '主機IP'
      FocusControl = Edit1
    end
    object Label6: TLabel
      Left = 308
      Top = 96
      Width = 28
      Height = 13
      Caption = '帳號'
      FocusControl = Edit2
    end
    object Label7: TLabel
      Left = 308
      Top = 128
      Width = 28
      Height = 13
      Caption = '密碼'
      FocusControl = Edit3
    end
    object Label8: TLabel
      Left = 294
      Top = 160
      Width = 42
      Height = 13
      Caption = '資料庫'
      FocusControl = Edit4
    end
    object Label9: TLabel
      Left = 280
      Top = 192
      Width = 56
      Height = 13
      Caption = '備份日期'
      FocusControl = Edit5
    end
    object Label10: TLabel
      Left = 8
      Top = 16
      Width = 119
      Height = 13
      Caption = '請輸入要備份的資料庫資訊'
    end
    object Edit1: TEdit
      Left = 344
      Top = 56
      Width = 121
      Height = 21
      TabOrder = 0
    end
    object Edit2: TEdit
      Left = 344
      Top = 88
      Width = 121
      Height = 21
      TabOrder = 1
    end
    object Edit3: TEdit
      Left = 344
      Top = 120
      Width = 121
      Height = 21
      PasswordChar = '*'
      TabOrder = 2
    end
    object Edit4: TEdit
      Left = 344
      Top = 152
      Width = 121
      Height = 21
      TabOrder = 3
    end
    object Edit5: TEdit
      Left = 344
      Top = 184
      Width = 121
      Height = 21
      TabOrder = 4
    end
    object Button2: TButton
      Left = 344
      Top = 216
      Width = 121
      Height = 25
      Caption = '執行遠端備份'
      TabOrder = 5
      OnClick = Button2Click
    end
  end
end
