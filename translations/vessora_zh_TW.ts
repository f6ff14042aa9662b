<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Changes since Vessora 1.6.4.1:</source>
        <translation>Vessora 1.6.4.1版後續更新概要:</translation>
    </message>
    <message>
        <source>+ added .ogm chapter extraction</source>
        <translation>+ 增加了 .ogm章節擷取</translation>
    </message>
    <message>
        <source>+ added command-line support</source>
        <translation>+ 增加了 命令列支援</translation>
    </message>
    <message>
        <source>+ added a progress indicator</source>
        <translation>+ 增加了 進度指示器</translation>
    </message>
    <message>
        <source>+ added process control</source>
        <translation>+ 增加了 過程控制</translation>
    </message>
    <message>
        <source>+ added chapter extraction</source>
        <translation>+ 增加了 章節擷取</translation>
    </message>
    <message>
        <source>+ added language ID display</source>
        <translation>+ 增加了 語言-ID顯示</translation>
    </message>
    <message>
        <source>Licence: GPL-3.0-or-later (GNU General Public License, version 3 or later)</source>
        <translation>授權: GPL-3.0-or-later (GNU 通用公共授權條款第 3 版或更新版本)</translation>
    </message>
    <message>
        <source>The Vessora contributors</source>
        <translation>Vessora 開發者 (the Vessora contributors)</translation>
    </message>
</context>
<context>
    <name>KeepAwake</name>
    <message>
        <source>Extracting</source>
        <translation>正在擷取</translation>
    </message>
</context>
<context>
    <name>LanguageChoice</name>
    <message>
        <source>System language</source>
        <translation>跟隨系統</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>語言(&amp;L):</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>The file does not exist!</source>
        <translation>檔案不存在！</translation>
    </message>
    <message>
        <source>This is a folder, not a file!</source>
        <translation>這是一個資料夾，不是檔案！</translation>
    </message>
    <message>
        <source>This is not a regular file!</source>
        <translation>這不是一個普通檔案！</translation>
    </message>
    <message>
        <source>No permission to read this file!</source>
        <translation>沒有讀取該檔案的權限！</translation>
    </message>
    <message>
        <source>This is not a Matroska file (mkvmerge identifies it as %1)!</source>
        <translation>這不是 Matroska 檔案（mkvmerge 識別為 %1）！</translation>
    </message>
    <message>
        <source>mkvinfo does not recognize this file!</source>
        <translation>mkvinfo 無法識別該檔案！</translation>
    </message>
    <message>
        <source>The file is damaged or incomplete!</source>
        <translation>檔案已損壞或不完整！</translation>
    </message>
    <message>
        <source>mkvinfo error: mkvmerge was ended by signal %1</source>
        <translation>mkvinfo 出錯: mkvmerge 被訊號 %1 終止</translation>
    </message>
    <message>
        <source>mkvinfo error: ended by signal %1</source>
        <translation>mkvinfo 出錯: 被訊號 %1 終止</translation>
    </message>
    <message>
        <source>mkvinfo error: %1</source>
        <translation>mkvinfo 出錯: %1</translation>
    </message>
    <message>
        <source>The file report disagrees with mkvmerge&apos;s identification; the items are listed as mkvmerge identifies them.</source>
        <translation>檔案報告與 mkvmerge 的識別結果不一致，已按 mkvmerge 的識別結果列出。</translation>
    </message>
    <message>
        <source>The file is incomplete (perhaps not fully downloaded); only what the tools could read is listed.</source>
        <translation>檔案不完整（可能未下載完），只列出了工具能讀到的部分。</translation>
    </message>
    <message>
        <source>Track %1: %2, %3 [%4] %5 (%6ch, %7hz)</source>
        <translation>軌道 %1: %2, %3 [%4] %5 (%6ch, %7 Hz)</translation>
    </message>
    <message>
        <source>Track %1: %2, %3 [%4] %5 </source>
        <translation>軌道 %1: %2, %3 [%4] %5 </translation>
    </message>
    <message>
        <source>Attachment: %1, %2, %3 bytes (%4)</source>
        <translation>附件: %1, %2, %3 位元組 (%4)</translation>
    </message>
    <message>
        <source>Attachment: %1, %2, %3 bytes </source>
        <translation>附件: %1, %2, %3 位元組 </translation>
    </message>
    <message>
        <source>Chapters: %1</source>
        <translation>章節: %1</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>視訊</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音訊</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>字幕</translation>
    </message>
    <message>
        <source>Attachment</source>
        <translation>附件</translation>
    </message>
    <message>
        <source>Chapters</source>
        <translation>章節</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>標籤</translation>
    </message>
    <message>
        <source>Timestamps</source>
        <translation>時間戳記</translation>
    </message>
    <message>
        <source>Cue sheet</source>
        <translation>CUE 表</translation>
    </message>
    <message>
        <source>… %1 files in all</source>
        <translation>… 等 %1 個檔案</translation>
    </message>
    <message>
        <source>No file was replaced: another command of the same extraction failed</source>
        <translation>未替換任何檔案: 同一次擷取的其他命令失敗</translation>
    </message>
    <message>
        <source>Cannot move the output file into place: a folder of that name exists: %1</source>
        <translation>無法移入輸出檔案: 已有同名資料夾: %1</translation>
    </message>
    <message>
        <source>Cannot move the output file into place: %1</source>
        <translation>無法移入輸出檔案: %1</translation>
    </message>
    <message>
        <source>Extraction succeeded!</source>
        <translation>擷取成功！</translation>
    </message>
    <message>
        <source>Extraction finished with warnings.</source>
        <translation>擷取完成，但有警告。</translation>
    </message>
    <message>
        <source>Extraction failed: %1</source>
        <translation>擷取失敗: %1</translation>
    </message>
    <message>
        <source>Aborted.</source>
        <translation>已中止。</translation>
    </message>
    <message>
        <source>The rule is empty: name an item type, e.g. subtitles:chi</source>
        <translation>規則為空：請寫出項目類型，例如 subtitles:chi</translation>
    </message>
    <message>
        <source>The rule names no item type (* for any type)</source>
        <translation>規則缺少項目類型（任意類型寫 *）</translation>
    </message>
    <message>
        <source>The rule has an empty item type</source>
        <translation>規則中有空的項目類型</translation>
    </message>
    <message>
        <source>The rule has an empty language</source>
        <translation>規則中有空的語言</translation>
    </message>
    <message>
        <source>The rule has an empty condition (between two semicolons)</source>
        <translation>規則中有空的條件（兩個分號之間）</translation>
    </message>
    <message>
        <source>The rule has the codec condition twice</source>
        <translation>規則中 codec 條件重複</translation>
    </message>
    <message>
        <source>The rule has an empty codec prefix</source>
        <translation>規則中有空的編解碼器前綴</translation>
    </message>
    <message>
        <source>The rule has the name condition twice</source>
        <translation>規則中 name 條件重複</translation>
    </message>
    <message>
        <source>The rule has no word after name=</source>
        <translation>規則中 name= 後沒有詞</translation>
    </message>
    <message>
        <source>The rule has the default condition twice</source>
        <translation>規則中 default 條件重複</translation>
    </message>
    <message>
        <source>The rule has the forced condition twice</source>
        <translation>規則中 forced 條件重複</translation>
    </message>
    <message>
        <source>Unknown placeholder {%1} (known: %2)</source>
        <translation>未知的佔位符 {%1}（可用: %2）</translation>
    </message>
    <message>
        <source>The template cannot start with a drive: the output must stay inside the output folder</source>
        <translation>範本不能以磁碟機代號開頭：輸出只能在輸出資料夾之內</translation>
    </message>
    <message>
        <source>The template has an empty folder name (a / at the start, at the end or twice)</source>
        <translation>範本中有空的資料夾名（開頭、結尾或連續的 /）</translation>
    </message>
    <message>
        <source>The naming template is wrong: %1</source>
        <translation>命名範本有誤: %1</translation>
    </message>
    <message>
        <source>%1: cannot read the folder (%2)</source>
        <translation>%1: 無法讀取資料夾（%2）</translation>
    </message>
    <message>
        <source>%1: no Matroska files in the folder</source>
        <translation>%1: 資料夾中沒有 Matroska 檔案</translation>
    </message>
    <message>
        <source>Cannot read: %1</source>
        <translation>無法讀取: %1</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>Succeeded</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Finished with warnings: %1</source>
        <translation>完成，但有警告: %1</translation>
    </message>
    <message>
        <source>Finished with warnings</source>
        <translation>完成，但有警告</translation>
    </message>
    <message>
        <source>No item matches the rules</source>
        <translation>沒有符合規則的項目</translation>
    </message>
    <message>
        <source>Cannot read</source>
        <translation>無法讀取</translation>
    </message>
    <message>
        <source>The output files exist already</source>
        <translation>輸出檔案已存在</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>失敗: %1</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>已中止</translation>
    </message>
    <message>
        <source>Not started</source>
        <translation>未開始</translation>
    </message>
    <message>
        <source>Skipped (the output files exist already)</source>
        <translation>已略過（輸出檔案已存在）</translation>
    </message>
    <message>
        <source>The output folder does not exist: %1</source>
        <translation>輸出資料夾不存在: %1</translation>
    </message>
    <message>
        <source>No permission to access the output folder: %1</source>
        <translation>沒有存取輸出資料夾的權限: %1</translation>
    </message>
    <message>
        <source>Cannot create the folder: %1</source>
        <translation>無法建立資料夾: %1</translation>
    </message>
    <message>
        <source>%1 files succeeded</source>
        <translation>%1 個檔案成功</translation>
    </message>
    <message>
        <source>%1 with warnings</source>
        <translation>%1 個有警告</translation>
    </message>
    <message>
        <source>%1 skipped</source>
        <translation>%1 個已略過</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 個失敗</translation>
    </message>
    <message>
        <source>%1 not started</source>
        <translation>%1 個未開始</translation>
    </message>
    <message>
        <source>Extracting %1: %2% </source>
        <translation>擷取 %1: %2% </translation>
    </message>
    <message>
        <source>%1 incomplete output files were removed.</source>
        <translation>已刪除 %1 個不完整的輸出檔案。</translation>
    </message>
    <message>
        <source>%1: %2 incomplete output files were removed.</source>
        <translation>%1: 已刪除 %2 個不完整的輸出檔案。</translation>
    </message>
    <message>
        <source>No item is checked in the track list!</source>
        <translation>軌道清單中沒有勾選的項目！</translation>
    </message>
    <message>
        <source>Unknown item type &quot;%1&quot; (known: %2)</source>
        <translation>未知的項目類型「%1」（可用: %2）</translation>
    </message>
    <message>
        <source>Unknown language &quot;%1&quot; (write an ISO 639 code such as chi or fre, or a BCP 47 tag such as zh-Hans)</source>
        <translation>未知的語言「%1」（請寫 ISO 639 代碼如 chi、fre，或 BCP 47 標籤如 zh-Hans）</translation>
    </message>
    <message>
        <source>A &quot;{&quot; in the template has no matching &quot;}&quot;</source>
        <translation>範本中的「{」沒有對應的「}」</translation>
    </message>
    <message>
        <source>A &quot;}&quot; in the template has no matching &quot;{&quot; (write literal braces as {{ and }})</source>
        <translation>範本中的「}」沒有對應的「{」（字面的花括號寫作 {{ 和 }}）</translation>
    </message>
    <message>
        <source>The template cannot hold &quot;.&quot; or &quot;..&quot;: the output must stay inside the output folder</source>
        <translation>範本中不能有「.」或「..」：輸出只能在輸出資料夾之內</translation>
    </message>
    <message>
        <source>Unknown rule condition &quot;%1&quot; (known: codec=prefix, name=words, default, !default, forced, !forced, sdh, !sdh, commentary, !commentary, original, !original, visual, !visual, descriptions, !descriptions, largest, smallest)</source>
        <translation>未知的規則條件「%1」（可用: codec=前綴, name=詞, default, !default, forced, !forced, sdh, !sdh, commentary, !commentary, original, !original, visual, !visual, descriptions, !descriptions, largest, smallest）</translation>
    </message>
    <message>
        <source>The rule has the %1 condition twice</source>
        <translation>規則中 %1 條件重複</translation>
    </message>
    <message>
        <source>The rule has the largest/smallest condition twice</source>
        <translation>規則中 largest/smallest 條件重複</translation>
    </message>
    <message>
        <source>Cannot read the track sizes</source>
        <translation>無法讀取軌道大小</translation>
    </message>
    <message>
        <source>Cannot remove the byte order mark: %1</source>
        <translation>無法移除位元組順序標記: %1</translation>
    </message>
    <message>
        <source>Reading track sizes %1: %2% </source>
        <translation>讀取軌道大小 %1: %2% </translation>
    </message>
    <message>
        <source>Size: %1 bytes</source>
        <translation>大小: %1 位元組</translation>
    </message>
    <message>
        <source>Size: %1 (%2 bytes)</source>
        <translation>大小: %1 (%2 位元組)</translation>
    </message>
    <message>
        <source>default</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>forced</source>
        <translation>強制</translation>
    </message>
    <message>
        <source>hearing impaired</source>
        <translation>聽障</translation>
    </message>
    <message>
        <source>visual impaired</source>
        <translation>視障</translation>
    </message>
    <message>
        <source>text descriptions</source>
        <translation>文字描述</translation>
    </message>
    <message>
        <source>original language</source>
        <translation>原始語言</translation>
    </message>
    <message>
        <source>commentary</source>
        <translation>評論</translation>
    </message>
    <message>
        <source>not enabled</source>
        <translation>未啟用</translation>
    </message>
    <message>
        <source>Flags: none</source>
        <translation>標記: 無</translation>
    </message>
    <message>
        <source>Flags: %1</source>
        <translation>標記: %1</translation>
    </message>
    <message>
        <source>%1 %2: %3</source>
        <translation>%1 %2: %3</translation>
    </message>
    <message>
        <source>Language: %1 / %2 (%3)</source>
        <translation>語言: %1 / %2 (%3)</translation>
    </message>
    <message>
        <source>Language: %1 (%2)</source>
        <translation>語言: %1 (%2)</translation>
    </message>
    <message>
        <source>Language: %1</source>
        <translation>語言: %1</translation>
    </message>
    <message>
        <source>Name: %1</source>
        <translation>名稱: %1</translation>
    </message>
    <message>
        <source>Picture: %1 × %2 pixels</source>
        <translation>畫面: %1 × %2 畫素</translation>
    </message>
    <message>
        <source>Sound: %1 channels, %2 Hz</source>
        <translation>聲音: %1 聲道, %2 Hz</translation>
    </message>
    <message>
        <source>Sound: %1 channels</source>
        <translation>聲音: %1 聲道</translation>
    </message>
    <message>
        <source>Sound: %1 Hz</source>
        <translation>聲音: %1 Hz</translation>
    </message>
    <message>
        <source>Delay: %1 ms</source>
        <translation>延遲: %1 毫秒</translation>
    </message>
    <message>
        <source>Duration: %1</source>
        <translation>時長: %1</translation>
    </message>
    <message>
        <source>Bit rate: %1 kbit/s</source>
        <translation>位元速率: %1 kbit/s</translation>
    </message>
    <message>
        <source>Frames: %1</source>
        <translation>影格數: %1</translation>
    </message>
    <message>
        <source>MIME type: %1</source>
        <translation>MIME 類型: %1</translation>
    </message>
    <message>
        <source>Description: %1</source>
        <translation>描述: %1</translation>
    </message>
    <message>
        <source>Language: %1 / %2</source>
        <translation>語言: %1 / %2</translation>
    </message>
    <message>
        <source>File duration: %1</source>
        <translation>檔案時長: %1</translation>
    </message>
    <message>
        <source>%1 was kept: it is not a file this run could replace. The output was written as %2.</source>
        <translation>%1 已保留：本次擷取不能覆寫它。輸出已寫為 %2。</translation>
    </message>
    <message>
        <source>%1 output files were already there with the same contents and were left as they are.</source>
        <translation>%1 個輸出檔案已存在且內容相同，保持原樣。</translation>
    </message>
    <message>
        <source>The record of earlier outputs cannot be used (%1: %2); existing files are treated as unknown.</source>
        <translation>無法使用先前輸出的記錄 (%1: %2)；現有檔案一律視為未知檔案。</translation>
    </message>
    <message>
        <source>Not finished</source>
        <translation>未結束</translation>
    </message>
    <message>
        <source>Nothing left to extract</source>
        <translation>沒有需要擷取的內容</translation>
    </message>
    <message>
        <source>(incomplete)</source>
        <translation>(不完整)</translation>
    </message>
    <message>
        <source>The record of outputs %1 cannot be used: %2</source>
        <translation>輸出紀錄 %1 無法使用: %2</translation>
    </message>
    <message>
        <source>Track %1: %2, %3</source>
        <translation>軌道 %1: %2, %3</translation>
    </message>
    <message>
        <source>Sound: 1 channel, %1 Hz</source>
        <translation>聲音: 1 聲道, %1 Hz</translation>
    </message>
    <message>
        <source>Sound: 1 channel</source>
        <translation>聲音: 1 聲道</translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <translation>……另有 %1 項</translation>
    </message>
    <message>
        <source>Cannot move the output file into place: it was written incomplete: %1</source>
        <translation>無法移入輸出檔案: 檔案寫入不完整: %1</translation>
    </message>
    <message>
        <source>The disk is full: %1 bytes left on %2</source>
        <translation>磁碟已滿: %2 上只剩 %1 位元組</translation>
    </message>
    <message>
        <source>You may not write to this folder: %1</source>
        <translation>你無權寫入此資料夾: %1</translation>
    </message>
    <message>
        <source>Could not write to standard output: %1</source>
        <translation>無法寫入標準輸出: %1</translation>
    </message>
    <message>
        <source>The output folder is a file: %1</source>
        <translation>輸出資料夾是一個檔案: %1</translation>
    </message>
    <message>
        <source>video</source>
        <comment>track type in an item line</comment>
        <translation>視訊</translation>
    </message>
    <message>
        <source>audio</source>
        <comment>track type in an item line</comment>
        <translation>音訊</translation>
    </message>
    <message>
        <source>subtitles</source>
        <comment>track type in an item line</comment>
        <translation>字幕</translation>
    </message>
    <message>
        <source>OCR: %1% </source>
        <translation>OCR：%1% </translation>
    </message>
    <message>
        <source>Converting subtitles to SRT: %1% </source>
        <translation>正在將字幕轉換為 SRT：%1% </translation>
    </message>
    <message>
        <source>%1 exists already (--overwrite replaces it).</source>
        <translation>%1 已存在（--overwrite 會覆寫它）。</translation>
    </message>
    <message>
        <source>Cannot tell the subtitle format of %1: name it with --format (pgs, vobsub, ass, ssa, webvtt, srt).</source>
        <translation>無法判斷 %1 的字幕格式：請用 --format 指定（pgs、vobsub、ass、ssa、webvtt、srt）。</translation>
    </message>
    <message>
        <source>The SRT file would replace the file it is made from: %1</source>
        <translation>SRT 檔案會覆寫它的來源檔案：%1</translation>
    </message>
    <message>
        <source>This build of vessora-cli cannot read image subtitles (it has no OCR).</source>
        <translation>此版本的 vessora-cli 無法讀取影像字幕（不含 OCR）。</translation>
    </message>
    <message>
        <source>Cannot read the subtitles of %1.</source>
        <translation>無法讀取 %1 中的字幕。</translation>
    </message>
    <message>
        <source>No OCR language data for %1: install the package %2, or put %3 into the folder tessdata beside the program.</source>
        <translation>缺少 %1 的 OCR 語言資料：請安裝套件 %2，或將 %3 放入程式旁的 tessdata 資料夾。</translation>
    </message>
    <message>
        <source>OCR could not start with the language data %1.</source>
        <translation>無法以語言資料 %1 啟動 OCR。</translation>
    </message>
    <message>
        <source>%1 is not in the subtitle format it was taken for.</source>
        <translation>%1 不是所認定的字幕格式。</translation>
    </message>
    <message>
        <source>%1 is not in the subtitle format it was taken for (line %2).</source>
        <translation>%1 不是所認定的字幕格式（第 %2 行）。</translation>
    </message>
    <message>
        <source>There is no profile named %1 in %2 (see &apos;vessora-cli profiles&apos;)</source>
        <translation>%2 中沒有名為 %1 的設定檔（見 &apos;vessora-cli profiles&apos;）</translation>
    </message>
    <message>
        <source>The profile %1 cannot be used: %2</source>
        <translation>無法使用設定檔 %1：%2</translation>
    </message>
    <message>
        <source>%1 does not take the value &apos;%2&apos;</source>
        <translation>%1 不接受值 &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Profile %1 saved in %2</source>
        <translation>設定檔 %1 已儲存到 %2</translation>
    </message>
    <message>
        <source>The profile could not be saved in %1: %2</source>
        <translation>無法將設定檔儲存到 %1：%2</translation>
    </message>
    <message>
        <source>Not a profile name: &apos;%1&apos; (1 to 64 bytes, without [ ] = / \ or control characters, no blank at either end)</source>
        <translation>不是有效的設定檔名稱：&apos;%1&apos;（1 到 64 位元組，不含 [ ] = / \ 或控制字元，首尾不能是空格）</translation>
    </message>
    <message>
        <source>A profile keeps selection rules: give --select RULE (or --profile NAME)</source>
        <translation>設定檔儲存的是選擇規則：請給出 --select RULE（或 --profile NAME）</translation>
    </message>
    <message>
        <source>Watching %1 for Matroska files</source>
        <translation>正在監視 %1 中的 Matroska 檔案</translation>
    </message>
    <message>
        <source>%1 cannot be watched: %2</source>
        <translation>無法監視 %1：%2</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 不是資料夾</translation>
    </message>
    <message>
        <source>Name the folders to watch (or save them in the profile with watch FOLDER... --save-profile NAME)</source>
        <translation>請指定要監視的資料夾（或用 watch FOLDER... --save-profile NAME 將其儲存到設定檔中）</translation>
    </message>
    <message>
        <source>Say which items to extract: --select RULE or --profile NAME</source>
        <translation>請指定要擷取的項目：--select RULE 或 --profile NAME</translation>
    </message>
    <message>
        <source>Not started by Sonarr or Radarr: neither sonarr_eventtype nor radarr_eventtype is set</source>
        <translation>不是由 Sonarr 或 Radarr 啟動的：sonarr_eventtype 和 radarr_eventtype 均未設定</translation>
    </message>
    <message>
        <source>%1 named no file to extract from</source>
        <translation>%1 沒有給出要擷取的檔案</translation>
    </message>
</context>
<context>
    <name>TfrmBatch</name>
    <message>
        <source>Batch extraction</source>
        <translation>批次擷取</translation>
    </message>
    <message>
        <source>&amp;Files:</source>
        <translation>檔案(&amp;F):</translation>
    </message>
    <message>
        <source>Add f&amp;iles...</source>
        <translation>新增檔案(&amp;I)...</translation>
    </message>
    <message>
        <source>Add fol&amp;der...</source>
        <translation>新增資料夾(&amp;D)...</translation>
    </message>
    <message>
        <source>Include su&amp;bfolders</source>
        <translation>包含子資料夾(&amp;R)</translation>
    </message>
    <message>
        <source>Adding a folder also adds the files of its subfolders</source>
        <translation>新增資料夾時也收入其子資料夾中的檔案</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>移除(&amp;K)</translation>
    </message>
    <message>
        <source>Remove the selected files from the list (Delete)</source>
        <translation>從清單中移除選取的檔案 (Delete)</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>Double-click a failed file to see the tool&apos;s messages</source>
        <translation>按兩下失敗的檔案以檢視工具的訊息</translation>
    </message>
    <message>
        <source>File</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>Selected items</source>
        <translation>選取項目</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>進度</translation>
    </message>
    <message>
        <source>&amp;Rules:</source>
        <translation>規則(&amp;G):</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>規則</translation>
    </message>
    <message>
        <source>&amp;New rule</source>
        <translation>新增規則(&amp;N)</translation>
    </message>
    <message>
        <source>D&amp;elete rule</source>
        <translation>刪除規則(&amp;E)</translation>
    </message>
    <message>
        <source>Types:</source>
        <translation>類型:</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>視訊</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音訊</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>字幕</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>附件</translation>
    </message>
    <message>
        <source>Chapters</source>
        <translation>章節</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>標籤</translation>
    </message>
    <message>
        <source>Timestamps</source>
        <translation>時間戳記</translation>
    </message>
    <message>
        <source>Cue sheet</source>
        <translation>CUE 表</translation>
    </message>
    <message>
        <source>Chapters and tags as a cue sheet</source>
        <translation>章節和標籤存為 CUE 表</translation>
    </message>
    <message>
        <source>&amp;Languages:</source>
        <translation>語言(&amp;L):</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>Check the languages to extract (those found in the files); none checked: any language</source>
        <translation>勾選要擷取的語言（列出檔案中出現的語言）；都不勾選則不限語言</translation>
    </message>
    <message>
        <source>&amp;Codec prefixes:</source>
        <translation>編解碼器前綴(&amp;C):</translation>
    </message>
    <message>
        <source>Codec prefixes</source>
        <translation>編解碼器前綴</translation>
    </message>
    <message>
        <source>e.g. S_TEXT/, A_AAC (separate several with commas)</source>
        <translation>如 S_TEXT/, A_AAC（多個用逗號分隔）</translation>
    </message>
    <message>
        <source>Trac&amp;k name contains:</source>
        <translation>名稱包含(&amp;W):</translation>
    </message>
    <message>
        <source>Track name contains</source>
        <translation>名稱包含</translation>
    </message>
    <message>
        <source>Words the track name must contain (separated by spaces)</source>
        <translation>軌道名稱須包含的詞（以空格分隔）</translation>
    </message>
    <message>
        <source>Defaul&amp;t flag:</source>
        <translation>預設標記(&amp;T):</translation>
    </message>
    <message>
        <source>Default flag</source>
        <translation>預設標記</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>不限</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>F&amp;orced flag:</source>
        <translation>強制標記(&amp;O):</translation>
    </message>
    <message>
        <source>Forced flag</source>
        <translation>強制標記</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>輸出</translation>
    </message>
    <message>
        <source>Namin&amp;g template:</source>
        <translation>命名範本(&amp;M):</translation>
    </message>
    <message>
        <source>Naming template</source>
        <translation>命名範本</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>預設(&amp;Z)</translation>
    </message>
    <message>
        <source>Restore the default naming template</source>
        <translation>還原預設的命名範本</translation>
    </message>
    <message>
        <source>Pre&amp;view:</source>
        <translation>預覽(&amp;V):</translation>
    </message>
    <message>
        <source>Output file name preview</source>
        <translation>輸出檔名預覽</translation>
    </message>
    <message>
        <source>Output to the source folder</source>
        <translation>輸出至來源資料夾(&amp;Y)</translation>
    </message>
    <message>
        <source>O&amp;utput to:</source>
        <translation>輸出至(&amp;U):</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>輸出資料夾</translation>
    </message>
    <message>
        <source>Bro&amp;wse...</source>
        <translation>瀏覽(&amp;B)...</translation>
    </message>
    <message>
        <source>Choose the output folder</source>
        <translation>選擇輸出資料夾</translation>
    </message>
    <message>
        <source>C&amp;hapter format:</source>
        <translation>章節格式(&amp;H):</translation>
    </message>
    <message>
        <source>Chapter format</source>
        <translation>章節格式</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>開始(&amp;S)</translation>
    </message>
    <message>
        <source>Extract the items the rules select from all files</source>
        <translation>擷取所有檔案中規則選取的項目</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>暫停(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>中止(&amp;A)</translation>
    </message>
    <message>
        <source>Abort the extraction (Esc)</source>
        <translation>中止擷取 (Esc)</translation>
    </message>
    <message>
        <source>Failur&amp;e details...</source>
        <translation>失敗詳情(&amp;X)...</translation>
    </message>
    <message>
        <source>Show the tool&apos;s messages for the failed files</source>
        <translation>顯示失敗檔案的工具訊息</translation>
    </message>
    <message>
        <source>Batch extraction progress</source>
        <translation>批次擷取進度</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>等候</translation>
    </message>
    <message>
        <source>Reading...</source>
        <translation>讀取中...</translation>
    </message>
    <message>
        <source>Extracting</source>
        <translation>擷取中</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>新增檔案</translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>新增資料夾</translation>
    </message>
    <message>
        <source>Choose the output folder:</source>
        <translation>選擇輸出資料夾:</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(無)</translation>
    </message>
    <message>
        <source>Ready (incomplete file)</source>
        <translation>就緒（檔案不完整）</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就緒</translation>
    </message>
    <message>
        <source>All types</source>
        <translation>所有類型</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>    (no item matches the rules)
</source>
        <translation>    （沒有符合規則的項目）
</translation>
    </message>
    <message>
        <source>  (&quot;%1&quot; is an input file of this batch)</source>
        <translation>  （「%1」是本批的輸入檔案）</translation>
    </message>
    <message>
        <source>  (&quot;%1&quot; has the name of another output file)</source>
        <translation>  （「%1」與另一輸出檔案同名）</translation>
    </message>
    <message>
        <source>(the output file names show here once the files are read)</source>
        <translation>（檔案讀取後在此顯示輸出檔名）</translation>
    </message>
    <message>
        <source>Resume (&amp;P)</source>
        <translation>繼續(&amp;P)</translation>
    </message>
    <message>
        <source>The files are still being read, please wait.</source>
        <translation>檔案仍在讀取中，請稍候。</translation>
    </message>
    <message>
        <source>No permission to access the output folder!</source>
        <translation>沒有存取輸出資料夾的權限！</translation>
    </message>
    <message>
        <source>The output folder does not exist!</source>
        <translation>輸出資料夾不存在！</translation>
    </message>
    <message>
        <source>Check the rules:</source>
        <translation>檢查規則：</translation>
    </message>
    <message>
        <source>The rules select no item!</source>
        <translation>規則未選取任何項目！</translation>
    </message>
    <message>
        <source>Cannot start the extraction: mkvextract not found.</source>
        <translation>無法開始擷取：找不到 mkvextract。</translation>
    </message>
    <message>
        <source>Extracting: %1%</source>
        <translation>擷取中: %1%</translation>
    </message>
    <message>
        <source>Extracting %1: %2%</source>
        <translation>擷取 %1: %2%</translation>
    </message>
    <message>
        <source> [click Resume to continue]</source>
        <translation> [按一下「繼續」恢復擷取]</translation>
    </message>
    <message>
        <source>Aborted. </source>
        <translation>已中止。</translation>
    </message>
    <message>
        <source> (double-click a failed file or click &quot;Failure details&quot; to see the tool&apos;s messages)</source>
        <translation>（按兩下失敗的檔案或按一下「失敗詳情」檢視工具的訊息）</translation>
    </message>
    <message>
        <source>: cannot read: </source>
        <translation>: 無法讀取: </translation>
    </message>
    <message>
        <source>Extraction failed</source>
        <translation>擷取失敗</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The extraction will be aborted. Abort now?</source>
        <translation>擷取過程將被中止，是否立即中止？</translation>
    </message>
    <message>
        <source>Sorry, the settings file could not be saved.</source>
        <translation>抱歉，無法儲存設定檔。</translation>
    </message>
    <message>
        <source>Hearing impaired (SDH):</source>
        <translation>聽障 (SDH):</translation>
    </message>
    <message>
        <source>Commentary:</source>
        <translation>評論:</translation>
    </message>
    <message>
        <source>Original language:</source>
        <translation>原始語言:</translation>
    </message>
    <message>
        <source>Visually impaired:</source>
        <translation>視障:</translation>
    </message>
    <message>
        <source>Text descriptions:</source>
        <translation>文字描述:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>大小:</translation>
    </message>
    <message>
        <source>Of the tracks the rule takes in a file, only the largest or the smallest one (one per language the rule names). A file without statistics tags is read in full to count the sizes.</source>
        <translation>一個檔案中符合此規則的軌道只取最大或最小的一條（規則指定了語言時每種語言一條）。沒有統計標籤的檔案會被完整讀取以計算大小。</translation>
    </message>
    <message>
        <source>Largest</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Smallest</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>{name} file name, {track} item number, {id} tool ID, {lang} language, {lang2} two-letter language, {bcp47} BCP 47 language, {type} type, {codec} codec, {title} track name, {forced} forced, {default} default, {sdh} hearing impaired, {commentary} commentary, {original} original language, {delay} delay, {channels} audio channels, {resolution} video size, {ext} extension; @media: media server names; / makes a subfolder</source>
        <translation>{name} 檔名，{track} 項目編號，{id} 工具編號，{lang} 語言，{lang2} 兩字母語言代碼，{bcp47} BCP 47 語言，{type} 類型，{codec} 編解碼器，{title} 軌道名稱，{forced} 強制，{default} 預設，{sdh} 聽障，{commentary} 評論，{original} 原始語言，{delay} 延遲，{channels} 聲道數，{resolution} 視訊尺寸，{ext} 副檔名；@media：媒體伺服器命名；/ 表示子資料夾</translation>
    </message>
    <message>
        <source>Media server</source>
        <translation>媒體伺服器</translation>
    </message>
    <message>
        <source>Names that Plex, Jellyfin and Kodi read beside the video: {name}.{lang2}[.forced][.sdh].{ext} (ep1.en.srt, ep1.en.forced.srt, ep1.en.sdh.srt, ep1.de.ac3); other items keep the default names</source>
        <translation>Plex、Jellyfin 和 Kodi 在影片旁讀取的檔名：{name}.{lang2}[.forced][.sdh].{ext}（ep1.en.srt、ep1.en.forced.srt、ep1.en.sdh.srt、ep1.de.ac3）；其他項目保持預設名稱</translation>
    </message>
    <message>
        <source>{name} {track} {id} {lang} {lang2} {bcp47} {type} {codec} {title} {forced} {default} {sdh} {commentary} {original} {delay} {channels} {resolution} {ext}, / makes a subfolder</source>
        <translation>{name} {track} {id} {lang} {lang2} {bcp47} {type} {codec} {title} {forced} {default} {sdh} {commentary} {original} {delay} {channels} {resolution} {ext}, / 表示子資料夾</translation>
    </message>
    <message>
        <source>Tracks in their own Matroska files (.mkv, .mka, .mks)</source>
        <translation>軌道各存為單獨的 Matroska 檔案（.mkv、.mka、.mks）</translation>
    </message>
    <message>
        <source>Each track is written by mkvmerge as a Matroska file of its own, with its timestamps and delay, instead of the raw stream</source>
        <translation>每條軌道由 mkvmerge 寫成單獨的 Matroska 檔案（保留時間戳記和延遲），而不是原始資料串流</translation>
    </message>
    <message>
        <source>Text subtitles without byte order mark</source>
        <translation>文字字幕不帶位元組順序標記 (BOM)</translation>
    </message>
    <message>
        <source>Removes the UTF-8 byte order mark that mkvextract writes at the start of text subtitles (SRT, ASS, WebVTT), for players that show it</source>
        <translation>去掉 mkvextract 在文字字幕（SRT、ASS、WebVTT）開頭寫入的 UTF-8 位元組順序標記，以免有的播放器把它顯示出來</translation>
    </message>
    <message>
        <source>Reading track sizes...</source>
        <translation>讀取軌道大小...</translation>
    </message>
    <message>
        <source>(by size: chosen once the run has read the track sizes)</source>
        <translation>（按大小：讀取軌道大小後選定）</translation>
    </message>
    <message>
        <source>Reading track sizes: %1 %2%</source>
        <translation>讀取軌道大小: %1 %2%</translation>
    </message>
    <message>
        <source>An item is extracted when any rule selects it; a rule selects it when all its conditions hold.</source>
        <translation>任一規則選取即擷取；一條規則內的條件須同時滿足。</translation>
    </message>
    <message>
        <source>Selection rules</source>
        <translation>選擇規則</translation>
    </message>
    <message>
        <source>codec %1</source>
        <translation>編解碼器 %1</translation>
    </message>
    <message>
        <source> or </source>
        <translation> 或 </translation>
    </message>
    <message>
        <source>name contains &quot;%1&quot;</source>
        <translation>名稱含「%1」</translation>
    </message>
    <message>
        <source>default</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>not default</source>
        <translation>非預設</translation>
    </message>
    <message>
        <source>forced</source>
        <translation>強制</translation>
    </message>
    <message>
        <source>not forced</source>
        <translation>非強制</translation>
    </message>
    <message>
        <source>hearing impaired</source>
        <translation>聽障</translation>
    </message>
    <message>
        <source>not hearing impaired</source>
        <translation>非聽障</translation>
    </message>
    <message>
        <source>commentary</source>
        <translation>評論</translation>
    </message>
    <message>
        <source>not commentary</source>
        <translation>非評論</translation>
    </message>
    <message>
        <source>original language</source>
        <translation>原始語言</translation>
    </message>
    <message>
        <source>not original language</source>
        <translation>非原始語言</translation>
    </message>
    <message>
        <source>visually impaired</source>
        <translation>視障</translation>
    </message>
    <message>
        <source>not visually impaired</source>
        <translation>非視障</translation>
    </message>
    <message>
        <source>text descriptions</source>
        <translation>文字描述</translation>
    </message>
    <message>
        <source>no text descriptions</source>
        <translation>無文字描述</translation>
    </message>
    <message>
        <source>largest</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>smallest</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>: </source>
        <translation>：</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between the conditions of a rule</comment>
        <translation>，</translation>
    </message>
    <message>
        <source>Starting the extraction...</source>
        <translation>正在開始擷取...</translation>
    </message>
    <message>
        <source>Subtitles as SRT</source>
        <translation>字幕轉為 SRT</translation>
    </message>
    <message>
        <source>Every subtitle track is written as an SRT text file, which every player and media server reads: image subtitles (PGS, VobSub) are read by OCR in the track&apos;s language, ASS, SSA and WebVTT are converted.</source>
        <translation>每條字幕軌道都寫成 SRT 文字檔，所有播放器和媒體伺服器都能讀取：影像字幕（PGS、VobSub）依軌道的語言以 OCR 辨識，ASS、SSA 和 WebVTT 直接轉換。</translation>
    </message>
    <message>
        <source>OCR %1: %2%</source>
        <translation>OCR %1：%2%</translation>
    </message>
    <message>
        <source>Converting subtitles of %1 to SRT: %2%</source>
        <translation>正在將 %1 的字幕轉換為 SRT：%2%</translation>
    </message>
    <message>
        <source>Save as profile…</source>
        <translation>儲存為設定檔…</translation>
    </message>
    <message>
        <source>Keep these rules and output choices under a name, for vessora-cli extract --profile, watch and hook</source>
        <translation>以一個名稱儲存這些規則和輸出選項，供 vessora-cli extract --profile、watch 和 hook 使用</translation>
    </message>
    <message>
        <source>Save as profile</source>
        <translation>儲存為設定檔</translation>
    </message>
    <message>
        <source>Profile name:</source>
        <translation>設定檔名稱：</translation>
    </message>
    <message>
        <source>This name cannot name a profile: 1 to 64 bytes, without [ ] = / \ or control characters, and no blank at either end.</source>
        <translation>此名稱不能用作設定檔名稱：1 到 64 位元組，不含 [ ] = / \ 或控制字元，首尾不能是空格。</translation>
    </message>
    <message>
        <source>A profile named %1 exists already. Replace it?</source>
        <translation>名為 %1 的設定檔已存在。要替換它嗎？</translation>
    </message>
    <message>
        <source>Profile %1 saved.</source>
        <translation>設定檔 %1 已儲存。</translation>
    </message>
</context>
<context>
    <name>TfrmEgg</name>
    <message>
        <source>Revive!</source>
        <translation>復活!</translation>
    </message>
    <message>
        <source>Pray!</source>
        <translation>祈禱吧!</translation>
    </message>
</context>
<context>
    <name>TfrmHistory</name>
    <message>
        <source>Extraction history</source>
        <translation>擷取歷程</translation>
    </message>
    <message>
        <source>&amp;Runs, newest first:</source>
        <translation>執行記錄（最新的在前）(&amp;R):</translation>
    </message>
    <message>
        <source>Only failed or aborted runs</source>
        <translation>只顯示失敗或中止的執行</translation>
    </message>
    <message>
        <source>R&amp;efresh</source>
        <translation>重新整理(&amp;E)</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>開始時間</translation>
    </message>
    <message>
        <source>Source or output</source>
        <translation>來源檔案或輸出檔案</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>結果</translation>
    </message>
    <message>
        <source>&amp;Open folder</source>
        <translation>開啟資料夾(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>關閉(&amp;C)</translation>
    </message>
    <message>
        <source>No runs recorded yet.</source>
        <translation>尚未記錄任何執行。</translation>
    </message>
    <message>
        <source>Runs shown: %1. Double-click an output to open its folder.</source>
        <translation>顯示 %1 次執行。按兩下輸出檔案可開啟它所在的資料夾。</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Vessora</source>
        <translation>Vessora 漢化版</translation>
    </message>
    <message>
        <source>Input file:</source>
        <translation>輸入檔案:</translation>
    </message>
    <message>
        <source>Output folder:</source>
        <translation>輸出資料夾:</translation>
    </message>
    <message>
        <source>Tracks:</source>
        <translation>軌道:</translation>
    </message>
    <message>
        <source>Choose input file</source>
        <translation>選擇輸入檔案</translation>
    </message>
    <message>
        <source>Choose output folder</source>
        <translation>選擇輸出資料夾</translation>
    </message>
    <message>
        <source>Extract the checked items (Enter)</source>
        <translation>擷取已選項目 (Enter)</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>擷取</translation>
    </message>
    <message>
        <source>Output to source folder</source>
        <translation>輸出至來源資料夾</translation>
    </message>
    <message>
        <source>Track list (Ctrl + # toggles a track)</source>
        <translation>軌道清單 (按Ctrl + #切換軌道)</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>關於...</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Abort the extraction (Esc)</source>
        <translation>中止擷取 (Esc)</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>Uncheck all</source>
        <translation>全不選</translation>
    </message>
    <message>
        <source>Check all</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>Chapter format:</source>
        <translation>章節格式:</translation>
    </message>
    <message>
        <source>Chapter format</source>
        <translation>章節格式</translation>
    </message>
    <message>
        <source>Open the file to process</source>
        <translation>開啟需處理的檔案</translation>
    </message>
    <message>
        <source>Choose the output folder</source>
        <translation>選擇儲存資料夾</translation>
    </message>
    <message>
        <source>Check all tracks</source>
        <translation>全選軌道</translation>
    </message>
    <message>
        <source>Uncheck all tracks</source>
        <translation>不選軌道</translation>
    </message>
    <message>
        <source>&amp;Batch extraction...</source>
        <translation>批次擷取(&amp;B)...</translation>
    </message>
    <message>
        <source>Open the current file in the batch window (Ctrl+B)</source>
        <translation>在批次擷取視窗中開啟目前檔案 (Ctrl+B)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>略過</translation>
    </message>
    <message>
        <source>Files exist</source>
        <translation>檔案已存在</translation>
    </message>
    <message>
        <source>These files exist already; the extraction would replace them:

%1

Replace them?</source>
        <translation>以下檔案已存在，擷取將覆寫它們：

%1

是否覆寫？</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>覆寫</translation>
    </message>
    <message>
        <source>Please run the program from the &quot;MKVToolNix&quot; folder!

If you do not have &quot;MKVToolNix&quot;, click &quot;OK&quot; to download it from:
</source>
        <translation>請將程式放在「MKVToolNix」的資料夾中執行！

如果沒有「MKVToolNix」，請按一下「確定」從以下網站下載：
</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>繼續</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;folder&quot;&gt;Open the output folder&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;folder&quot;&gt;開啟輸出資料夾&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Open the output folder</source>
        <translation>開啟輸出資料夾</translation>
    </message>
    <message>
        <source>Extraction progress</source>
        <translation>擷取進度</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;%1&quot;&gt;Visit the project&apos;s website&lt;/a&gt;&amp;nbsp;&amp;nbsp;</source>
        <translation>&lt;a href=&quot;%1&quot;&gt;進入官方網站&lt;/a&gt;&amp;nbsp;&amp;nbsp;</translation>
    </message>
    <message>
        <source>Visit the project&apos;s website</source>
        <translation>進入官方網站</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The extraction will be aborted. Quit the program now?</source>
        <translation>擷取過程將被中止，是否立即中止程式？</translation>
    </message>
    <message>
        <source>Error opening the file.</source>
        <translation>開啟檔案時發生錯誤。</translation>
    </message>
    <message>
        <source>Reading the file information...</source>
        <translation>正在讀取檔案資訊...</translation>
    </message>
    <message>
        <source>Only Matroska files are supported!</source>
        <translation>僅支援 Matroska 檔案！</translation>
    </message>
    <message>
        <source>Choose the output folder:</source>
        <translation>選擇輸出資料夾:</translation>
    </message>
    <message>
        <source>Check the tracks:</source>
        <translation>檢查軌道：</translation>
    </message>
    <message>
        <source>No item is checked in the track list!</source>
        <translation>軌道清單中沒有勾選的項目！</translation>
    </message>
    <message>
        <source>All output files exist already; nothing to extract.</source>
        <translation>輸出檔案均已存在，無需擷取。</translation>
    </message>
    <message>
        <source>[click Resume to continue]</source>
        <translation>[按一下「繼續」恢復擷取]</translation>
    </message>
    <message>
        <source>Extracting %1: %2% %3</source>
        <translation>擷取 %1: %2% %3</translation>
    </message>
    <message>
        <source> %1 incomplete output files were removed.</source>
        <translation> 已刪除 %1 個不完整的輸出檔案。</translation>
    </message>
    <message>
        <source>Aborted.</source>
        <translation>已中止。</translation>
    </message>
    <message>
        <source>No commands to process!</source>
        <translation>沒有要處理的命令！</translation>
    </message>
    <message>
        <source>rem The command lines below are for a .bat batch file (not for the command prompt)</source>
        <translation>rem 以下命令列用於 .bat 批次檔 (不適用於命令提示字元)</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Sorry, the settings file could not be saved.</source>
        <translation>抱歉，無法儲存設定檔。</translation>
    </message>
    <message>
        <source>Text subtitles (SRT, ASS, SSA, WebVTT) are written without the byte order mark (EF BB BF) that mkvextract puts at their start; some players and editors show it as stray characters.</source>
        <translation>文字字幕（SRT、ASS、SSA、WebVTT）寫出時去掉 mkvextract 在開頭寫入的位元組順序標記（EF BB BF）；有些播放器和編輯器會把它顯示為亂碼。</translation>
    </message>
    <message>
        <source>Subtitles without byte order mark</source>
        <translation>字幕不帶位元組順序標記</translation>
    </message>
    <message>
        <source>Each checked track goes into a Matroska file of its own (.mkv for video, .mka for audio, .mks for subtitles), made by mkvmerge with its language, name and flags, instead of the raw stream mkvextract writes.</source>
        <translation>每個勾選的軌道各存為一個 Matroska 檔案（視訊 .mkv、音訊 .mka、字幕 .mks），由 mkvmerge 產生並保留其語言、名稱和標記，而不是 mkvextract 寫出的原始串流。</translation>
    </message>
    <message>
        <source>Tracks as Matroska files</source>
        <translation>軌道存為 Matroska 檔案</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Starting the extraction...</source>
        <translation>正在開始擷取...</translation>
    </message>
    <message>
        <source>Show the command lines of the extraction without running them</source>
        <translation>顯示擷取將執行的命令列（不執行）</translation>
    </message>
    <message>
        <source>Preview...</source>
        <translation>預覽命令...</translation>
    </message>
    <message>
        <source>Every checked subtitle track is written as an SRT text file, which every player and media server reads: image subtitles (PGS, VobSub) are read by OCR in the track&apos;s language, ASS, SSA and WebVTT are converted.</source>
        <translation>每條勾選的字幕軌道都寫成 SRT 文字檔，所有播放器和媒體伺服器都能讀取：影像字幕（PGS、VobSub）依軌道的語言以 OCR 辨識，ASS、SSA 和 WebVTT 直接轉換。</translation>
    </message>
    <message>
        <source>Subtitles as SRT</source>
        <translation>字幕轉為 SRT</translation>
    </message>
    <message>
        <source>Extraction &amp;history...</source>
        <translation>擷取歷程(&amp;H)...</translation>
    </message>
    <message>
        <source>The runs of both programs and the files each wrote (Ctrl+H)</source>
        <translation>兩個程式的執行記錄及每次寫出的檔案 (Ctrl+H)</translation>
    </message>
    <message>
        <source>OCR: %1% %2</source>
        <translation>OCR：%1% %2</translation>
    </message>
    <message>
        <source>Converting subtitles to SRT: %1% %2</source>
        <translation>正在將字幕轉換為 SRT：%1% %2</translation>
    </message>
</context>
<context>
    <name>TfrmTextView</name>
    <message>
        <source>Commands run to extract the tracks:</source>
        <translation>擷取軌道時執行的命令:</translation>
    </message>
    <message>
        <source>Copy and close</source>
        <translation>複製並關閉</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
</TS>
