#pragma once

// Notes as the editors of the past years left them. The samples are written by hand in the
// manner of each kind of producer; they are not files of any particular program.
namespace rtftest::samples {

// A small rich-edit control: flat font table, \pn bullets, \'hh text.
inline const char *minimalEditor =
    R"({\rtf1\ansi\ansicpg1252\deff0\nouicompat\deflang1046{\fonttbl{\f0\fnil\fcharset0 Calibri;}{\f1\fnil\fcharset2 Symbol;}}
{\colortbl ;\red255\green0\blue0;\red0\green0\blue255;}
{\*\generator Editor 10.0.19041}\viewkind4\uc1 
\pard\sa200\sl276\slmult1\f0\fs22\lang22 Texto \b negrito\b0  e \i it\'e1lico\i0 .\par
\pard\sa200\sl276\slmult1\qc\cf1 Centro\cf0\par
\pard{\pntext\f1\'B7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'B7}}\fi-360\li720\sa200\sl276\slmult1 um\par
{\pntext\f1\'B7\tab}dois\par
\pard\sa200\sl276\slmult1\qr\ul sublinhado\ulnone\par
}
)";

// A word processor: style sheet, information group, revision and rsid tables, list tables with
// \listtext fallbacks, fields, bookmarks, theme data, associated fonts around every run.
inline const char *wordProcessor =
    R"({\rtf1\adeflang1025\ansi\ansicpg1252\uc1\adeff0\deff0\stshfdbch0\stshfloch0\stshfhich0\stshfbi0\deflang1033\deflangfe1033\themelang1033
{\fonttbl{\f0\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}{\f1\fbidi \fswiss\fcharset0\fprq2{\*\panose 020b0604020202020204}Arial;}
{\f2\fbidi \fmodern\fcharset0\fprq1{\*\panose 02070309020205020404}Courier New;}{\f3\fbidi \froman\fcharset2\fprq2{\*\panose 05050102010706020507}Symbol;}
{\f39\fbidi \froman\fcharset238\fprq2 Times New Roman CE;}{\f40\fbidi \froman\fcharset204\fprq2 Times New Roman Cyr;}}
{\colortbl;\red0\green0\blue0;\red0\green0\blue255;\red0\green255\blue255;\red255\green255\blue0;}
{\*\defchp \fs24\lang1046 }{\*\defpap \ql \li0\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 }
{\stylesheet{\ql \li0\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \af0\afs24\alang1025 \ltrch\fcs0 \fs24\lang1046\langfe1033\cgrid\langnp1046\langfenp1033 \snext0 \sqformat \spriority0 Normal;}
{\s1\ql \li0\ri0\sb240\sa60\keepn\widctlpar\wrapdefault\aspalpha\aspnum\faauto\outlinelevel0\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \ab\af1\afs32\alang1025 \ltrch\fcs0 \b\f1\fs32\lang1046\kerning32\loch\f1\hich\af1\dbch\af0 \sbasedon0 \snext0 \slink15 \sqformat \spriority9 heading 1;}
{\*\cs10 \additive \ssemihidden \sunhideused \spriority1 Default Paragraph Font;}}
{\*\listtable{\list\listtemplateid-1851466318\listhybrid{\listlevel\levelnfc23\levelnfcn23\leveljc0\leveljcn0\levelfollow0\levelstartat1\levelspace0\levelindent0{\leveltext\leveltemplateid68550657\'01\u-3913 ?;}{\levelnumbers;}\f3\fbias0 \fi-360\li720\lin720 }
{\listlevel\levelnfc23\levelnfcn23\leveljc0\leveljcn0\levelfollow0\levelstartat1\lvltentative\levelspace0\levelindent0{\leveltext\leveltemplateid68550659\'01o;}{\levelnumbers;}\f2\fbias0 \fi-360\li1440\lin1440 }{\listname ;}\listid1390412380}
{\list\listtemplateid1173766412\listhybrid{\listlevel\levelnfc0\levelnfcn0\leveljc0\leveljcn0\levelfollow0\levelstartat1\levelspace0\levelindent0{\leveltext\leveltemplateid68550671\'02\'00);}{\levelnumbers\'01;}\fi-360\li720\lin720 }{\listname ;}\listid1921715466}}
{\*\listoverridetable{\listoverride\listid1390412380\listoverridecount0\ls1}{\listoverride\listid1921715466\listoverridecount0\ls2}}
{\*\revtbl {Unknown;}{Autor Um;}}{\*\rsidtbl \rsid1000\rsid2000}{\mmathPr\mmathFont34\mbrkBin0}
{\info{\title Nota}{\author Autor Um}{\operator Autor Um}{\creatim\yr2009\mo3\dy14\hr10\min5}{\version2}{\edmins1}{\nofpages1}{\nofwords5}{\nofchars30}}
{\*\xmlnstbl {\xmlns1 urn:example:schema}}
\paperw11906\paperh16838\margl1701\margr1701\margt1417\margb1417\gutter0\ltrsect 
\widowctrl\ftnbj\aenddoc\trackmoves0\trackformatting1\donotembedsysfont0\relyonvml0\donotembedlingdata1\grfdocevents0\validatexml0\showplaceholdtext0
\jexpand\viewkind1\viewscale100\pgbrdrhead\pgbrdrfoot\splytwnine\ftnlytwnine\htmautsp\nolnhtadjtbl\useltbreaks\rsidroot1000 \nouicompat \fet0
{\*\wgrffmtfilter 2450}\nofeaturethrottle1\ilfomacatclnup0\ltrpar \sectd \ltrsect\linex0\headery708\footery708\colsx708\endnhere\sectlinegrid360\sectdefaultcl\sectrsid1000\sftnbj 
{\*\pnseclvl1\pnucrm\pnstart1\pnindent720\pnhang {\pntxta .}}{\*\pnseclvl2\pnucltr\pnstart1\pnindent720\pnhang {\pntxta .}}
{\header \ltrpar \pard\plain \ltrpar\s15\qc \li0\ri0\widctlpar {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000 Cabe\'e7alho\par }}
\pard\plain \ltrpar\s1\ql \li0\ri0\sb240\sa60\keepn\widctlpar\wrapdefault\aspalpha\aspnum\faauto\outlinelevel0\adjustright\rin0\lin0\itap0\pararsid1000 \rtlch\fcs1 \ab\af1\afs32\alang1025 \ltrch\fcs0 \b\f1\fs32\lang1046\kerning32\loch\af1\hich\af1\dbch\af0 {\rtlch\fcs1 \af1 \ltrch\fcs0 \insrsid1000 \hich\af1\dbch\af0\loch\f1 T\hich\af1\dbch\af0\loch\f1 \'edtulo}{\rtlch\fcs1 \af1 \ltrch\fcs0 \insrsid1000 \par }
\pard\plain \ltrpar\qj \li0\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0\pararsid1000 \rtlch\fcs1 \af0\afs24\alang1025 \ltrch\fcs0 \fs24\lang1046 {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000 Par\'e1grafo com }{\rtlch\fcs1 \af0 \ltrch\fcs0 \cf2\highlight4\insrsid1000 cor}{\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000  e }{\field{\*\fldinst {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000 HYPERLINK "mailto:qualidade@example.invalid" }}{\fldrslt {\rtlch\fcs1 \af0 \ltrch\fcs0 \ul\cf2\insrsid1000 link}}}{\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000 .{\*\atnid AU}{\*\atnauthor Autor}\chatn{\*\annotation{\*\atnref 1}\pard\plain Coment\'e1rio\par }\par }
{\listtext\pard\plain\ltrpar \rtlch\fcs1 \af0\afs24 \ltrch\fcs0 \f3\fs24\insrsid1000 \loch\af3\dbch\af0\hich\f3 \'b7\tab}\pard \ltrpar\ql \fi-360\li720\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\ls1\adjustright\rin0\lin720\itap0\pararsid1000 {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000 Primeiro\par }
{\listtext\pard\plain\ltrpar \rtlch\fcs1 \af0\afs24 \ltrch\fcs0 \f2\fs24\insrsid1000 \hich\af2\dbch\af0\loch\f2 o\tab}\pard \ltrpar\ql \fi-360\li1440\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\ls1\ilvl1\adjustright\rin0\lin1440\itap0\pararsid1000 {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000 Sub\par }
{\listtext\pard\plain\ltrpar \rtlch\fcs1 \af0\afs24 \ltrch\fcs0 \fs24\insrsid1000 \hich\af0\dbch\af0\loch\f0 1)\tab}\pard \ltrpar\ql \fi-360\li720\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\ls2\adjustright\rin0\lin720\itap0\pararsid1000 {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000 Um\par }
{\listtext\pard\plain\ltrpar \rtlch\fcs1 \af0\afs24 \ltrch\fcs0 \fs24\insrsid1000 \hich\af0\dbch\af0\loch\f0 2)\tab}\pard \ltrpar\ql \fi-360\li720\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\ls2\adjustright\rin0\lin720\itap0\pararsid1000 {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000 Dois\par }
\pard \ltrpar\ql \li0\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0\pararsid1000 {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1000 {\*\bkmkstart marca}fim{\*\bkmkend marca}{\*\shppict{\pict\picw10\pich10\pngblip 89504e470d0a1a0a}}{\nonshppict{\pict\wmetafile8 0100090000}}\par }
{\*\themedata 504b030414000600080000002100e9de0fbfff0000001c020000130000005b436f6e74656e745f54797065735d2e786d6c}
{\*\colorschememapping 3c3f786d6c2076657273696f6e3d22312e30}{\*\latentstyles\lsdstimax376\lsdlockeddef0{\lsdlockedexcept \lsdqformat1 \lsdpriority0 \lsdlocked0 Normal;}}
{\*\datastore 01050000020000001800000057006f00720064002e0044006f00630075006d0065006e0074002e00}}
)";

// An office suite: Unicode text as \uN with \'hh fallbacks and \upr/\ud pairs, \loch runs,
// a page-description table, the default font a font other than \f0.
inline const char *officeSuite = R"({\rtf1\ansi\deff3\adeflang1025
{\fonttbl{\f0\froman\fprq2\fcharset0 Times New Roman;}{\f1\froman\fprq2\fcharset2 Symbol;}{\f2\fswiss\fprq2\fcharset0 Arial;}{\f3\froman\fprq2\fcharset0 Liberation Serif{\*\falt Times New Roman};}{\f4\fnil\fprq2\fcharset0 Noto Sans CJK SC;}}
{\colortbl;\red0\green0\blue0;\red197\green0\blue11;\red255\green255\blue0;}
{\stylesheet{\s0\snext0\dbch\af4\dbch\af5\afs24\alang1081\ql\widctlpar\hyphpar0\ltrpar\cf0\loch\f3\fs24\lang1046 Normal;}
{\s15\sbasedon0\snext16\dbch\af4\afs28\loch\f2\fs28 Heading;}}
{\*\generator Office/7.3}{\info{\creatim\yr2022\mo5\dy2\hr9\min1}{\revtim\yr2022\mo5\dy2\hr9\min3}{\printim\yr0\mo0\dy0\hr0\min0}}{\*\userprops}\deftab709
\hyphauto1\viewscale100
{\*\pgdsctbl
{\pgdsc0\pgdscuse451\pgwsxn11906\pghsxn16838\marglsxn1134\margrsxn1134\margtsxn1134\margbsxn1134\pgdscnxt0 Default Page Style;}}
\formshade{\*\pgdscno0}\paperh16838\paperw11906\margl1134\margr1134\margt1134\margb1134\sectd\sbknone\sftnnar\saftnnrlc\sectunlocked1\pgwsxn11906\pghsxn16838\ftnbj\ftnstart1\ftnrstcont\ftnnar\aenddoc\aftnrstcont\aftnstart1\aftnnrlc
{\*\ftnsep\chftnsep}\pgndec\pard\plain \s0\dbch\af4\dbch\af5\afs24\alang1081\ql\widctlpar\hyphpar0\ltrpar\cf0\loch\f3\fs24\lang1046{\rtlch \ltrch\loch
Ol\u225\'e1 }{\b\rtlch \ltrch\loch
mundo}{\rtlch \ltrch\loch
 \u8212\'97 }{\upr{\cf2\rtlch \ltrch\loch Rus ?}{\*\ud{\cf2\rtlch \ltrch\loch
\u1056\'3f\u1091\'3f\u1089\'3f}}}
\par \pard\plain \s0\dbch\af4\dbch\af5\afs24\alang1081\qc\widctlpar\hyphpar0\ltrpar\cf0\loch\f3\fs24\lang1046{\i\cf2\rtlch \ltrch\loch
Centrado}{\highlight3\rtlch \ltrch\loch
 marcado}
\par }
)";

// A desktop text editor: font table without groups, "\<line end>" for paragraphs, tab stops,
// \uc0 in the list table and in \listtext, literal tabs.
inline const char *textEditor =
    "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n"
    "\\cocoatextscaling0\\cocoaplatform0{\\fonttbl\\f0\\fswiss\\fcharset0 "
    "Helvetica;\\f1\\fswiss\\fcharset0 Helvetica-Bold;}\n"
    "{\\colortbl;\\red255\\green255\\blue255;\\red0\\green128\\blue0;}\n"
    "{\\*\\expandedcolortbl;;\\csgenericrgb\\c0\\c50196\\c0;}\n"
    "{\\*\\listtable{\\list\\listtemplateid1\\listhybrid{"
    "\\listlevel\\levelnfc23\\levelnfcn23\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1\\levels"
    "pace360\\levelindent0{\\*\\levelmarker "
    "\\{disc\\}}{\\leveltext\\leveltemplateid1\\'01\\uc0\\u8226 "
    ";}{\\levelnumbers;}\\fi-360\\li720\\lin720 }{\\listname ;}\\listid1}}\n"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n"
    "\\paperw11900\\paperh16840\\margl1440\\margr1440\\vieww11520\\viewh8400\\viewkind0\n"
    "\\pard\\tx566\\tx1133\\tx1700\\pardirnatural\\partightenfactor0\n"
    "\n"
    "\\f0\\fs24 \\cf0 Primeira linha\\\n"
    "\\f1\\b segunda\\f0\\b0  linha com \\cf2 verde\\cf0\\\n"
    "\\pard\\tx220\\tx720\\li720\\fi-720\\pardirnatural\\partightenfactor0\n"
    "\\ls1\\ilvl0\\cf0 {\\listtext\t\\uc0\\u8226 \t}item um\\\n"
    "{\\listtext\t\\uc0\\u8226 \t}item dois\\\n"
    "\\pard\\pardirnatural\\qr\\partightenfactor0\n"
    "\\cf0 \\'e0 direita}";

} // namespace rtftest::samples
