<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Changes since Vessora 1.6.4.1:</source>
        <translation>Vessora 1.6.4.1版后续更新概要:</translation>
    </message>
    <message>
        <source>+ added .ogm chapter extraction</source>
        <translation>+ 增加了 .ogm章节提取</translation>
    </message>
    <message>
        <source>+ added command-line support</source>
        <translation>+ 增加了 命令行支持</translation>
    </message>
    <message>
        <source>+ added a progress indicator</source>
        <translation>+ 增加了 进度指示器</translation>
    </message>
    <message>
        <source>+ added process control</source>
        <translation>+ 增加了 过程控制</translation>
    </message>
    <message>
        <source>+ added chapter extraction</source>
        <translation>+ 增加了 章节提取</translation>
    </message>
    <message>
        <source>+ added language ID display</source>
        <translation>+ 增加了 语言-ID显示</translation>
    </message>
    <message>
        <source>Licence: GPL-3.0-or-later (GNU General Public License, version 3 or later)</source>
        <translation>许可证: GPL-3.0-or-later (GNU 通用公共许可证第 3 版或更新版本)</translation>
    </message>
    <message>
        <source>The Vessora contributors</source>
        <translation>Vessora 开发者 (the Vessora contributors)</translation>
    </message>
</context>
<context>
    <name>KeepAwake</name>
    <message>
        <source>Extracting</source>
        <translation>正在提取</translation>
    </message>
</context>
<context>
    <name>LanguageChoice</name>
    <message>
        <source>System language</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>语言(&amp;L):</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>The file does not exist!</source>
        <translation>文件不存在！</translation>
    </message>
    <message>
        <source>This is a folder, not a file!</source>
        <translation>这是一个文件夹，不是文件！</translation>
    </message>
    <message>
        <source>This is not a regular file!</source>
        <translation>这不是一个普通文件！</translation>
    </message>
    <message>
        <source>No permission to read this file!</source>
        <translation>没有读取该文件的权限！</translation>
    </message>
    <message>
        <source>This is not a Matroska file (mkvmerge identifies it as %1)!</source>
        <translation>这不是 Matroska 文件（mkvmerge 识别为 %1）！</translation>
    </message>
    <message>
        <source>mkvinfo does not recognize this file!</source>
        <translation>mkvinfo 无法识别该文件！</translation>
    </message>
    <message>
        <source>The file is damaged or incomplete!</source>
        <translation>文件已损坏或不完整！</translation>
    </message>
    <message>
        <source>mkvinfo error: mkvmerge was ended by signal %1</source>
        <translation>mkvinfo 出错: mkvmerge 被信号 %1 终止</translation>
    </message>
    <message>
        <source>mkvinfo error: ended by signal %1</source>
        <translation>mkvinfo 出错: 被信号 %1 终止</translation>
    </message>
    <message>
        <source>mkvinfo error: %1</source>
        <translation>mkvinfo 出错: %1</translation>
    </message>
    <message>
        <source>The file report disagrees with mkvmerge&apos;s identification; the items are listed as mkvmerge identifies them.</source>
        <translation>文件报告与 mkvmerge 的识别结果不一致，已按 mkvmerge 的识别结果列出。</translation>
    </message>
    <message>
        <source>The file is incomplete (perhaps not fully downloaded); only what the tools could read is listed.</source>
        <translation>文件不完整（可能未下载完），只列出了工具能读到的部分。</translation>
    </message>
    <message>
        <source>Track %1: %2, %3 [%4] %5 (%6ch, %7hz)</source>
        <translation>轨道 %1: %2, %3 [%4] %5 (%6ch, %7hz)</translation>
    </message>
    <message>
        <source>Track %1: %2, %3 [%4] %5 </source>
        <translation>轨道 %1: %2, %3 [%4] %5 </translation>
    </message>
    <message>
        <source>Attachment: %1, %2, %3 bytes (%4)</source>
        <translation>附件: %1, %2, %3 字节 (%4)</translation>
    </message>
    <message>
        <source>Attachment: %1, %2, %3 bytes </source>
        <translation>附件: %1, %2, %3 字节 </translation>
    </message>
    <message>
        <source>Chapters: %1</source>
        <translation>章节: %1</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音频</translation>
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
        <translation>章节</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>标签</translation>
    </message>
    <message>
        <source>Timestamps</source>
        <translation>时间戳</translation>
    </message>
    <message>
        <source>Cue sheet</source>
        <translation>CUE 表</translation>
    </message>
    <message>
        <source>… %1 files in all</source>
        <translation>… 等 %1 个文件</translation>
    </message>
    <message>
        <source>No file was replaced: another command of the same extraction failed</source>
        <translation>未替换任何文件: 同一次提取的其他命令失败</translation>
    </message>
    <message>
        <source>Cannot move the output file into place: a folder of that name exists: %1</source>
        <translation>无法移入输出文件: 已有同名文件夹: %1</translation>
    </message>
    <message>
        <source>Cannot move the output file into place: %1</source>
        <translation>无法移入输出文件: %1</translation>
    </message>
    <message>
        <source>Extraction succeeded!</source>
        <translation>提取成功!</translation>
    </message>
    <message>
        <source>Extraction finished with warnings.</source>
        <translation>提取完成，但有警告。</translation>
    </message>
    <message>
        <source>Extraction failed: %1</source>
        <translation>提取失败: %1</translation>
    </message>
    <message>
        <source>Aborted.</source>
        <translation>中止.</translation>
    </message>
    <message>
        <source>The rule is empty: name an item type, e.g. subtitles:chi</source>
        <translation>规则为空：请写出项目类型，例如 subtitles:chi</translation>
    </message>
    <message>
        <source>The rule names no item type (* for any type)</source>
        <translation>规则缺少项目类型（任意类型写 *）</translation>
    </message>
    <message>
        <source>The rule has an empty item type</source>
        <translation>规则中有空的项目类型</translation>
    </message>
    <message>
        <source>The rule has an empty language</source>
        <translation>规则中有空的语言</translation>
    </message>
    <message>
        <source>The rule has an empty condition (between two semicolons)</source>
        <translation>规则中有空的条件（两个分号之间）</translation>
    </message>
    <message>
        <source>The rule has the codec condition twice</source>
        <translation>规则中 codec 条件重复</translation>
    </message>
    <message>
        <source>The rule has an empty codec prefix</source>
        <translation>规则中有空的编解码器前缀</translation>
    </message>
    <message>
        <source>The rule has the name condition twice</source>
        <translation>规则中 name 条件重复</translation>
    </message>
    <message>
        <source>The rule has no word after name=</source>
        <translation>规则中 name= 后没有词</translation>
    </message>
    <message>
        <source>The rule has the default condition twice</source>
        <translation>规则中 default 条件重复</translation>
    </message>
    <message>
        <source>The rule has the forced condition twice</source>
        <translation>规则中 forced 条件重复</translation>
    </message>
    <message>
        <source>Unknown placeholder {%1} (known: %2)</source>
        <translation>未知的占位符 {%1}（可用: %2）</translation>
    </message>
    <message>
        <source>The template cannot start with a drive: the output must stay inside the output folder</source>
        <translation>模板不能以盘符开头：输出只能在输出目录之内</translation>
    </message>
    <message>
        <source>The template has an empty folder name (a / at the start, at the end or twice)</source>
        <translation>模板中有空的文件夹名（开头、结尾或连续的 /）</translation>
    </message>
    <message>
        <source>The naming template is wrong: %1</source>
        <translation>命名模板有误: %1</translation>
    </message>
    <message>
        <source>%1: cannot read the folder (%2)</source>
        <translation>%1: 无法读取文件夹（%2）</translation>
    </message>
    <message>
        <source>%1: no Matroska files in the folder</source>
        <translation>%1: 文件夹中没有 Matroska 文件</translation>
    </message>
    <message>
        <source>Cannot read: %1</source>
        <translation>无法读取: %1</translation>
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
        <translation>没有符合规则的项目</translation>
    </message>
    <message>
        <source>Cannot read</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>The output files exist already</source>
        <translation>输出文件已存在</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>失败: %1</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>已中止</translation>
    </message>
    <message>
        <source>Not started</source>
        <translation>未开始</translation>
    </message>
    <message>
        <source>Skipped (the output files exist already)</source>
        <translation>已跳过（输出文件已存在）</translation>
    </message>
    <message>
        <source>The output folder does not exist: %1</source>
        <translation>输出目录不存在: %1</translation>
    </message>
    <message>
        <source>No permission to access the output folder: %1</source>
        <translation>没有访问输出目录的权限: %1</translation>
    </message>
    <message>
        <source>Cannot create the folder: %1</source>
        <translation>无法创建文件夹: %1</translation>
    </message>
    <message>
        <source>%1 files succeeded</source>
        <translation>%1 个文件成功</translation>
    </message>
    <message>
        <source>%1 with warnings</source>
        <translation>%1 个有警告</translation>
    </message>
    <message>
        <source>%1 skipped</source>
        <translation>%1 个已跳过</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 个失败</translation>
    </message>
    <message>
        <source>%1 not started</source>
        <translation>%1 个未开始</translation>
    </message>
    <message>
        <source>Extracting %1: %2% </source>
        <translation>提取 %1: %2% </translation>
    </message>
    <message>
        <source>%1 incomplete output files were removed.</source>
        <translation>已删除 %1 个不完整的输出文件。</translation>
    </message>
    <message>
        <source>%1: %2 incomplete output files were removed.</source>
        <translation>%1: 已删除 %2 个不完整的输出文件。</translation>
    </message>
    <message>
        <source>No item is checked in the track list!</source>
        <translation>轨道列表中无提取项目!</translation>
    </message>
    <message>
        <source>Unknown item type &quot;%1&quot; (known: %2)</source>
        <translation>未知的项目类型“%1”（可用: %2）</translation>
    </message>
    <message>
        <source>Unknown language &quot;%1&quot; (write an ISO 639 code such as chi or fre, or a BCP 47 tag such as zh-Hans)</source>
        <translation>未知的语言“%1”（请写 ISO 639 代码如 chi、fre，或 BCP 47 标签如 zh-Hans）</translation>
    </message>
    <message>
        <source>A &quot;{&quot; in the template has no matching &quot;}&quot;</source>
        <translation>模板中的“{”没有对应的“}”</translation>
    </message>
    <message>
        <source>A &quot;}&quot; in the template has no matching &quot;{&quot; (write literal braces as {{ and }})</source>
        <translation>模板中的“}”没有对应的“{”（字面的花括号写作 {{ 和 }}）</translation>
    </message>
    <message>
        <source>The template cannot hold &quot;.&quot; or &quot;..&quot;: the output must stay inside the output folder</source>
        <translation>模板中不能有“.”或“..”：输出只能在输出目录之内</translation>
    </message>
    <message>
        <source>Unknown rule condition &quot;%1&quot; (known: codec=prefix, name=words, default, !default, forced, !forced, sdh, !sdh, commentary, !commentary, original, !original, visual, !visual, descriptions, !descriptions, largest, smallest)</source>
        <translation>未知的规则条件“%1”（可用: codec=前缀, name=词, default, !default, forced, !forced, sdh, !sdh, commentary, !commentary, original, !original, visual, !visual, descriptions, !descriptions, largest, smallest）</translation>
    </message>
    <message>
        <source>The rule has the %1 condition twice</source>
        <translation>规则中 %1 条件重复</translation>
    </message>
    <message>
        <source>The rule has the largest/smallest condition twice</source>
        <translation>规则中 largest/smallest 条件重复</translation>
    </message>
    <message>
        <source>Cannot read the track sizes</source>
        <translation>无法读取轨道大小</translation>
    </message>
    <message>
        <source>Cannot remove the byte order mark: %1</source>
        <translation>无法去除字节顺序标记: %1</translation>
    </message>
    <message>
        <source>Reading track sizes %1: %2% </source>
        <translation>读取轨道大小 %1: %2% </translation>
    </message>
    <message>
        <source>Size: %1 bytes</source>
        <translation>大小: %1 字节</translation>
    </message>
    <message>
        <source>Size: %1 (%2 bytes)</source>
        <translation>大小: %1 (%2 字节)</translation>
    </message>
    <message>
        <source>default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>forced</source>
        <translation>强制</translation>
    </message>
    <message>
        <source>hearing impaired</source>
        <translation>听障</translation>
    </message>
    <message>
        <source>visual impaired</source>
        <translation>视障</translation>
    </message>
    <message>
        <source>text descriptions</source>
        <translation>文字描述</translation>
    </message>
    <message>
        <source>original language</source>
        <translation>原始语言</translation>
    </message>
    <message>
        <source>commentary</source>
        <translation>解说</translation>
    </message>
    <message>
        <source>not enabled</source>
        <translation>未启用</translation>
    </message>
    <message>
        <source>Flags: none</source>
        <translation>标记: 无</translation>
    </message>
    <message>
        <source>Flags: %1</source>
        <translation>标记: %1</translation>
    </message>
    <message>
        <source>%1 %2: %3</source>
        <translation>%1 %2: %3</translation>
    </message>
    <message>
        <source>Language: %1 / %2 (%3)</source>
        <translation>语言: %1 / %2 (%3)</translation>
    </message>
    <message>
        <source>Language: %1 (%2)</source>
        <translation>语言: %1 (%2)</translation>
    </message>
    <message>
        <source>Language: %1</source>
        <translation>语言: %1</translation>
    </message>
    <message>
        <source>Name: %1</source>
        <translation>名称: %1</translation>
    </message>
    <message>
        <source>Picture: %1 × %2 pixels</source>
        <translation>画面: %1 × %2 像素</translation>
    </message>
    <message>
        <source>Sound: %1 channels, %2 Hz</source>
        <translation>声音: %1 声道, %2 Hz</translation>
    </message>
    <message>
        <source>Sound: %1 channels</source>
        <translation>声音: %1 声道</translation>
    </message>
    <message>
        <source>Sound: %1 Hz</source>
        <translation>声音: %1 Hz</translation>
    </message>
    <message>
        <source>Delay: %1 ms</source>
        <translation>延迟: %1 毫秒</translation>
    </message>
    <message>
        <source>Duration: %1</source>
        <translation>时长: %1</translation>
    </message>
    <message>
        <source>Bit rate: %1 kbit/s</source>
        <translation>码率: %1 kbit/s</translation>
    </message>
    <message>
        <source>Frames: %1</source>
        <translation>帧数: %1</translation>
    </message>
    <message>
        <source>MIME type: %1</source>
        <translation>MIME 类型: %1</translation>
    </message>
    <message>
        <source>Description: %1</source>
        <translation>描述: %1</translation>
    </message>
    <message>
        <source>Language: %1 / %2</source>
        <translation>语言: %1 / %2</translation>
    </message>
    <message>
        <source>File duration: %1</source>
        <translation>文件时长: %1</translation>
    </message>
    <message>
        <source>%1 was kept: it is not a file this run could replace. The output was written as %2.</source>
        <translation>%1 已保留：本次提取不能覆盖它。输出已写为 %2。</translation>
    </message>
    <message>
        <source>%1 output files were already there with the same contents and were left as they are.</source>
        <translation>%1 个输出文件已存在且内容相同，保持原样。</translation>
    </message>
    <message>
        <source>The record of earlier outputs cannot be used (%1: %2); existing files are treated as unknown.</source>
        <translation>无法使用先前输出的记录 (%1: %2)；现有文件一律视为未知文件。</translation>
    </message>
    <message>
        <source>Not finished</source>
        <translation>未结束</translation>
    </message>
    <message>
        <source>Nothing left to extract</source>
        <translation>没有需要提取的内容</translation>
    </message>
    <message>
        <source>(incomplete)</source>
        <translation>(不完整)</translation>
    </message>
    <message>
        <source>The record of outputs %1 cannot be used: %2</source>
        <translation>输出记录 %1 无法使用: %2</translation>
    </message>
    <message>
        <source>Track %1: %2, %3</source>
        <translation>轨道 %1: %2, %3</translation>
    </message>
    <message>
        <source>Sound: 1 channel, %1 Hz</source>
        <translation>声音: 1 声道, %1 Hz</translation>
    </message>
    <message>
        <source>Sound: 1 channel</source>
        <translation>声音: 1 声道</translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <translation>……另有 %1 项</translation>
    </message>
    <message>
        <source>Cannot move the output file into place: it was written incomplete: %1</source>
        <translation>无法移入输出文件: 文件写入不完整: %1</translation>
    </message>
    <message>
        <source>The disk is full: %1 bytes left on %2</source>
        <translation>磁盘已满: %2 上只剩 %1 字节</translation>
    </message>
    <message>
        <source>You may not write to this folder: %1</source>
        <translation>你无权写入此文件夹: %1</translation>
    </message>
    <message>
        <source>Could not write to standard output: %1</source>
        <translation>无法写入标准输出: %1</translation>
    </message>
    <message>
        <source>The output folder is a file: %1</source>
        <translation>输出目录是一个文件: %1</translation>
    </message>
    <message>
        <source>video</source>
        <comment>track type in an item line</comment>
        <translation>video</translation>
    </message>
    <message>
        <source>audio</source>
        <comment>track type in an item line</comment>
        <translation>audio</translation>
    </message>
    <message>
        <source>subtitles</source>
        <comment>track type in an item line</comment>
        <translation>subtitles</translation>
    </message>
    <message>
        <source>OCR: %1% </source>
        <translation>OCR：%1% </translation>
    </message>
    <message>
        <source>Converting subtitles to SRT: %1% </source>
        <translation>正在将字幕转换为 SRT：%1% </translation>
    </message>
    <message>
        <source>%1 exists already (--overwrite replaces it).</source>
        <translation>%1 已存在（--overwrite 会覆盖它）。</translation>
    </message>
    <message>
        <source>Cannot tell the subtitle format of %1: name it with --format (pgs, vobsub, ass, ssa, webvtt, srt).</source>
        <translation>无法判断 %1 的字幕格式：请用 --format 指定（pgs、vobsub、ass、ssa、webvtt、srt）。</translation>
    </message>
    <message>
        <source>The SRT file would replace the file it is made from: %1</source>
        <translation>SRT 文件会覆盖它的来源文件：%1</translation>
    </message>
    <message>
        <source>This build of vessora-cli cannot read image subtitles (it has no OCR).</source>
        <translation>此版本的 vessora-cli 无法读取图像字幕（不含 OCR）。</translation>
    </message>
    <message>
        <source>Cannot read the subtitles of %1.</source>
        <translation>无法读取 %1 中的字幕。</translation>
    </message>
    <message>
        <source>No OCR language data for %1: install the package %2, or put %3 into the folder tessdata beside the program.</source>
        <translation>缺少 %1 的 OCR 语言数据：请安装软件包 %2，或将 %3 放入程序旁的 tessdata 文件夹。</translation>
    </message>
    <message>
        <source>OCR could not start with the language data %1.</source>
        <translation>无法用语言数据 %1 启动 OCR。</translation>
    </message>
    <message>
        <source>%1 is not in the subtitle format it was taken for.</source>
        <translation>%1 不是所认定的字幕格式。</translation>
    </message>
    <message>
        <source>%1 is not in the subtitle format it was taken for (line %2).</source>
        <translation>%1 不是所认定的字幕格式（第 %2 行）。</translation>
    </message>
    <message>
        <source>There is no profile named %1 in %2 (see &apos;vessora-cli profiles&apos;)</source>
        <translation>%2 中没有名为 %1 的配置（见 &apos;vessora-cli profiles&apos;）</translation>
    </message>
    <message>
        <source>The profile %1 cannot be used: %2</source>
        <translation>无法使用配置 %1：%2</translation>
    </message>
    <message>
        <source>%1 does not take the value &apos;%2&apos;</source>
        <translation>%1 不接受值 &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Profile %1 saved in %2</source>
        <translation>配置 %1 已保存到 %2</translation>
    </message>
    <message>
        <source>The profile could not be saved in %1: %2</source>
        <translation>无法将配置保存到 %1：%2</translation>
    </message>
    <message>
        <source>Not a profile name: &apos;%1&apos; (1 to 64 bytes, without [ ] = / \ or control characters, no blank at either end)</source>
        <translation>不是有效的配置名：&apos;%1&apos;（1 到 64 字节，不含 [ ] = / \ 或控制字符，首尾不能是空格）</translation>
    </message>
    <message>
        <source>A profile keeps selection rules: give --select RULE (or --profile NAME)</source>
        <translation>配置保存的是选择规则：请给出 --select RULE（或 --profile NAME）</translation>
    </message>
    <message>
        <source>Watching %1 for Matroska files</source>
        <translation>正在监视 %1 中的 Matroska 文件</translation>
    </message>
    <message>
        <source>%1 cannot be watched: %2</source>
        <translation>无法监视 %1：%2</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 不是文件夹</translation>
    </message>
    <message>
        <source>Name the folders to watch (or save them in the profile with watch FOLDER... --save-profile NAME)</source>
        <translation>请指定要监视的文件夹（或用 watch FOLDER... --save-profile NAME 将其保存到配置中）</translation>
    </message>
    <message>
        <source>Say which items to extract: --select RULE or --profile NAME</source>
        <translation>请指定要提取的项目：--select RULE 或 --profile NAME</translation>
    </message>
    <message>
        <source>Not started by Sonarr or Radarr: neither sonarr_eventtype nor radarr_eventtype is set</source>
        <translation>不是由 Sonarr 或 Radarr 启动的：sonarr_eventtype 和 radarr_eventtype 均未设置</translation>
    </message>
    <message>
        <source>%1 named no file to extract from</source>
        <translation>%1 没有给出要提取的文件</translation>
    </message>
</context>
<context>
    <name>TfrmBatch</name>
    <message>
        <source>Batch extraction</source>
        <translation>批量提取</translation>
    </message>
    <message>
        <source>&amp;Files:</source>
        <translation>文件(&amp;F):</translation>
    </message>
    <message>
        <source>Add f&amp;iles...</source>
        <translation>添加文件(&amp;I)...</translation>
    </message>
    <message>
        <source>Add fol&amp;der...</source>
        <translation>添加文件夹(&amp;D)...</translation>
    </message>
    <message>
        <source>Include su&amp;bfolders</source>
        <translation>包含子文件夹(&amp;R)</translation>
    </message>
    <message>
        <source>Adding a folder also adds the files of its subfolders</source>
        <translation>添加文件夹时也收入其子文件夹中的文件</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>移除(&amp;K)</translation>
    </message>
    <message>
        <source>Remove the selected files from the list (Delete)</source>
        <translation>从列表中移除选中的文件 (Delete)</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Double-click a failed file to see the tool&apos;s messages</source>
        <translation>双击失败的文件查看工具的消息</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Selected items</source>
        <translation>选中项目</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>&amp;Rules:</source>
        <translation>规则(&amp;G):</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>规则</translation>
    </message>
    <message>
        <source>&amp;New rule</source>
        <translation>添加规则(&amp;N)</translation>
    </message>
    <message>
        <source>D&amp;elete rule</source>
        <translation>删除规则(&amp;E)</translation>
    </message>
    <message>
        <source>Types:</source>
        <translation>类型:</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音频</translation>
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
        <translation>章节</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>标签</translation>
    </message>
    <message>
        <source>Timestamps</source>
        <translation>时间戳</translation>
    </message>
    <message>
        <source>Cue sheet</source>
        <translation>CUE 表</translation>
    </message>
    <message>
        <source>Chapters and tags as a cue sheet</source>
        <translation>章节和标签存为 CUE 表</translation>
    </message>
    <message>
        <source>&amp;Languages:</source>
        <translation>语言(&amp;L):</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Check the languages to extract (those found in the files); none checked: any language</source>
        <translation>勾选要提取的语言（列出文件中出现的语言）；都不勾选则不限语言</translation>
    </message>
    <message>
        <source>&amp;Codec prefixes:</source>
        <translation>编解码器前缀(&amp;C):</translation>
    </message>
    <message>
        <source>Codec prefixes</source>
        <translation>编解码器前缀</translation>
    </message>
    <message>
        <source>e.g. S_TEXT/, A_AAC (separate several with commas)</source>
        <translation>如 S_TEXT/, A_AAC（多个用逗号分隔）</translation>
    </message>
    <message>
        <source>Trac&amp;k name contains:</source>
        <translation>名称包含(&amp;W):</translation>
    </message>
    <message>
        <source>Track name contains</source>
        <translation>名称包含</translation>
    </message>
    <message>
        <source>Words the track name must contain (separated by spaces)</source>
        <translation>轨道名称须包含的词（以空格分隔）</translation>
    </message>
    <message>
        <source>Defaul&amp;t flag:</source>
        <translation>默认标记(&amp;T):</translation>
    </message>
    <message>
        <source>Default flag</source>
        <translation>默认标记</translation>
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
        <translation>强制标记(&amp;O):</translation>
    </message>
    <message>
        <source>Forced flag</source>
        <translation>强制标记</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Namin&amp;g template:</source>
        <translation>命名模板(&amp;M):</translation>
    </message>
    <message>
        <source>Naming template</source>
        <translation>命名模板</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>默认(&amp;Z)</translation>
    </message>
    <message>
        <source>Restore the default naming template</source>
        <translation>恢复默认的命名模板</translation>
    </message>
    <message>
        <source>Pre&amp;view:</source>
        <translation>预览(&amp;V):</translation>
    </message>
    <message>
        <source>Output file name preview</source>
        <translation>输出文件名预览</translation>
    </message>
    <message>
        <source>Output to the source folder</source>
        <translation>输出至来源目录(&amp;Y)</translation>
    </message>
    <message>
        <source>O&amp;utput to:</source>
        <translation>输出至(&amp;U):</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>输出目录</translation>
    </message>
    <message>
        <source>Bro&amp;wse...</source>
        <translation>浏览(&amp;B)...</translation>
    </message>
    <message>
        <source>Choose the output folder</source>
        <translation>选择输出目录</translation>
    </message>
    <message>
        <source>C&amp;hapter format:</source>
        <translation>章节格式(&amp;H):</translation>
    </message>
    <message>
        <source>Chapter format</source>
        <translation>章节格式</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>开始(&amp;S)</translation>
    </message>
    <message>
        <source>Extract the items the rules select from all files</source>
        <translation>提取所有文件中规则选中的项目</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>暂停(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>中止(&amp;A)</translation>
    </message>
    <message>
        <source>Abort the extraction (Esc)</source>
        <translation>中止提取 (Esc)</translation>
    </message>
    <message>
        <source>Failur&amp;e details...</source>
        <translation>失败详情(&amp;X)...</translation>
    </message>
    <message>
        <source>Show the tool&apos;s messages for the failed files</source>
        <translation>显示失败文件的工具消息</translation>
    </message>
    <message>
        <source>Batch extraction progress</source>
        <translation>批量提取进度</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>等候</translation>
    </message>
    <message>
        <source>Reading...</source>
        <translation>读取中...</translation>
    </message>
    <message>
        <source>Extracting</source>
        <translation>提取中</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>添加文件</translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>添加文件夹</translation>
    </message>
    <message>
        <source>Choose the output folder:</source>
        <translation>选择输出路径:</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(无)</translation>
    </message>
    <message>
        <source>Ready (incomplete file)</source>
        <translation>就绪（文件不完整）</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>All types</source>
        <translation>所有类型</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>    (no item matches the rules)
</source>
        <translation>    （没有符合规则的项目）
</translation>
    </message>
    <message>
        <source>  (&quot;%1&quot; is an input file of this batch)</source>
        <translation>  （“%1”是本批的输入文件）</translation>
    </message>
    <message>
        <source>  (&quot;%1&quot; has the name of another output file)</source>
        <translation>  （“%1”与另一输出文件同名）</translation>
    </message>
    <message>
        <source>(the output file names show here once the files are read)</source>
        <translation>（文件读取后在此显示输出文件名）</translation>
    </message>
    <message>
        <source>Resume (&amp;P)</source>
        <translation>恢复(&amp;P)</translation>
    </message>
    <message>
        <source>The files are still being read, please wait.</source>
        <translation>文件仍在读取中，请稍候。</translation>
    </message>
    <message>
        <source>No permission to access the output folder!</source>
        <translation>没有访问输出目录的权限！</translation>
    </message>
    <message>
        <source>The output folder does not exist!</source>
        <translation>输出目录不存在！</translation>
    </message>
    <message>
        <source>Check the rules:</source>
        <translation>检查规则：</translation>
    </message>
    <message>
        <source>The rules select no item!</source>
        <translation>规则未选中任何项目！</translation>
    </message>
    <message>
        <source>Cannot start the extraction: mkvextract not found.</source>
        <translation>无法开始提取：找不到 mkvextract。</translation>
    </message>
    <message>
        <source>Extracting: %1%</source>
        <translation>提取中: %1%</translation>
    </message>
    <message>
        <source>Extracting %1: %2%</source>
        <translation>提取 %1: %2%</translation>
    </message>
    <message>
        <source> [click Resume to continue]</source>
        <translation> [点击恢复继续]</translation>
    </message>
    <message>
        <source>Aborted. </source>
        <translation>中止. </translation>
    </message>
    <message>
        <source> (double-click a failed file or click &quot;Failure details&quot; to see the tool&apos;s messages)</source>
        <translation>（双击失败的文件或点击“失败详情”查看工具的消息）</translation>
    </message>
    <message>
        <source>: cannot read: </source>
        <translation>: 无法读取: </translation>
    </message>
    <message>
        <source>Extraction failed</source>
        <translation>提取失败</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The extraction will be aborted. Abort now?</source>
        <translation>提取过程将被中止，是否立即中止？</translation>
    </message>
    <message>
        <source>Sorry, the settings file could not be saved.</source>
        <translation>无法保存设置的 ini-文件, 抱歉.</translation>
    </message>
    <message>
        <source>Hearing impaired (SDH):</source>
        <translation>听障 (SDH):</translation>
    </message>
    <message>
        <source>Commentary:</source>
        <translation>解说:</translation>
    </message>
    <message>
        <source>Original language:</source>
        <translation>原始语言:</translation>
    </message>
    <message>
        <source>Visually impaired:</source>
        <translation>视障:</translation>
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
        <translation>一个文件中符合此规则的轨道只取最大或最小的一条（规则指定了语言时每种语言一条）。没有统计标签的文件会被完整读取以计算大小。</translation>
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
        <translation>{name} 文件名，{track} 项目编号，{id} 工具编号，{lang} 语言，{lang2} 两字母语言代码，{bcp47} BCP 47 语言，{type} 类型，{codec} 编解码器，{title} 轨道名称，{forced} 强制，{default} 默认，{sdh} 听障，{commentary} 解说，{original} 原始语言，{delay} 延迟，{channels} 声道数，{resolution} 视频尺寸，{ext} 扩展名；@media：媒体服务器命名；/ 表示子文件夹</translation>
    </message>
    <message>
        <source>Media server</source>
        <translation>媒体服务器</translation>
    </message>
    <message>
        <source>Names that Plex, Jellyfin and Kodi read beside the video: {name}.{lang2}[.forced][.sdh].{ext} (ep1.en.srt, ep1.en.forced.srt, ep1.en.sdh.srt, ep1.de.ac3); other items keep the default names</source>
        <translation>Plex、Jellyfin 和 Kodi 在视频旁读取的文件名：{name}.{lang2}[.forced][.sdh].{ext}（ep1.en.srt、ep1.en.forced.srt、ep1.en.sdh.srt、ep1.de.ac3）；其他项目保持默认名称</translation>
    </message>
    <message>
        <source>{name} {track} {id} {lang} {lang2} {bcp47} {type} {codec} {title} {forced} {default} {sdh} {commentary} {original} {delay} {channels} {resolution} {ext}, / makes a subfolder</source>
        <translation>{name} {track} {id} {lang} {lang2} {bcp47} {type} {codec} {title} {forced} {default} {sdh} {commentary} {original} {delay} {channels} {resolution} {ext}, / 表示子文件夹</translation>
    </message>
    <message>
        <source>Tracks in their own Matroska files (.mkv, .mka, .mks)</source>
        <translation>轨道各存为单独的 Matroska 文件（.mkv、.mka、.mks）</translation>
    </message>
    <message>
        <source>Each track is written by mkvmerge as a Matroska file of its own, with its timestamps and delay, instead of the raw stream</source>
        <translation>每条轨道由 mkvmerge 写成单独的 Matroska 文件（保留时间戳和延迟），而不是原始数据流</translation>
    </message>
    <message>
        <source>Text subtitles without byte order mark</source>
        <translation>文本字幕不带字节顺序标记 (BOM)</translation>
    </message>
    <message>
        <source>Removes the UTF-8 byte order mark that mkvextract writes at the start of text subtitles (SRT, ASS, WebVTT), for players that show it</source>
        <translation>去掉 mkvextract 在文本字幕（SRT、ASS、WebVTT）开头写入的 UTF-8 字节顺序标记，以免有的播放器把它显示出来</translation>
    </message>
    <message>
        <source>Reading track sizes...</source>
        <translation>读取轨道大小...</translation>
    </message>
    <message>
        <source>(by size: chosen once the run has read the track sizes)</source>
        <translation>（按大小：读取轨道大小后选定）</translation>
    </message>
    <message>
        <source>Reading track sizes: %1 %2%</source>
        <translation>读取轨道大小: %1 %2%</translation>
    </message>
    <message>
        <source>An item is extracted when any rule selects it; a rule selects it when all its conditions hold.</source>
        <translation>任一规则选中即提取；一条规则内的条件须同时满足。</translation>
    </message>
    <message>
        <source>Selection rules</source>
        <translation>选择规则</translation>
    </message>
    <message>
        <source>codec %1</source>
        <translation>编解码器 %1</translation>
    </message>
    <message>
        <source> or </source>
        <translation> 或 </translation>
    </message>
    <message>
        <source>name contains &quot;%1&quot;</source>
        <translation>名称含“%1”</translation>
    </message>
    <message>
        <source>default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>not default</source>
        <translation>非默认</translation>
    </message>
    <message>
        <source>forced</source>
        <translation>强制</translation>
    </message>
    <message>
        <source>not forced</source>
        <translation>非强制</translation>
    </message>
    <message>
        <source>hearing impaired</source>
        <translation>听障</translation>
    </message>
    <message>
        <source>not hearing impaired</source>
        <translation>非听障</translation>
    </message>
    <message>
        <source>commentary</source>
        <translation>解说</translation>
    </message>
    <message>
        <source>not commentary</source>
        <translation>非解说</translation>
    </message>
    <message>
        <source>original language</source>
        <translation>原始语言</translation>
    </message>
    <message>
        <source>not original language</source>
        <translation>非原始语言</translation>
    </message>
    <message>
        <source>visually impaired</source>
        <translation>视障</translation>
    </message>
    <message>
        <source>not visually impaired</source>
        <translation>非视障</translation>
    </message>
    <message>
        <source>text descriptions</source>
        <translation>文字描述</translation>
    </message>
    <message>
        <source>no text descriptions</source>
        <translation>无文字描述</translation>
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
        <translation>提取队列等候...</translation>
    </message>
    <message>
        <source>Subtitles as SRT</source>
        <translation>字幕转为 SRT</translation>
    </message>
    <message>
        <source>Every subtitle track is written as an SRT text file, which every player and media server reads: image subtitles (PGS, VobSub) are read by OCR in the track&apos;s language, ASS, SSA and WebVTT are converted.</source>
        <translation>每条字幕轨道都写成 SRT 文本文件，所有播放器和媒体服务器都能读取：图像字幕（PGS、VobSub）按轨道的语言用 OCR 识别，ASS、SSA 和 WebVTT 直接转换。</translation>
    </message>
    <message>
        <source>OCR %1: %2%</source>
        <translation>OCR %1：%2%</translation>
    </message>
    <message>
        <source>Converting subtitles of %1 to SRT: %2%</source>
        <translation>正在将 %1 的字幕转换为 SRT：%2%</translation>
    </message>
    <message>
        <source>Save as profile…</source>
        <translation>保存为配置…</translation>
    </message>
    <message>
        <source>Keep these rules and output choices under a name, for vessora-cli extract --profile, watch and hook</source>
        <translation>以一个名称保存这些规则和输出选项，供 vessora-cli extract --profile、watch 和 hook 使用</translation>
    </message>
    <message>
        <source>Save as profile</source>
        <translation>保存为配置</translation>
    </message>
    <message>
        <source>Profile name:</source>
        <translation>配置名称：</translation>
    </message>
    <message>
        <source>This name cannot name a profile: 1 to 64 bytes, without [ ] = / \ or control characters, and no blank at either end.</source>
        <translation>此名称不能用作配置名：1 到 64 字节，不含 [ ] = / \ 或控制字符，首尾不能是空格。</translation>
    </message>
    <message>
        <source>A profile named %1 exists already. Replace it?</source>
        <translation>名为 %1 的配置已存在。要替换它吗？</translation>
    </message>
    <message>
        <source>Profile %1 saved.</source>
        <translation>配置 %1 已保存。</translation>
    </message>
</context>
<context>
    <name>TfrmEgg</name>
    <message>
        <source>Revive!</source>
        <translation>复活!</translation>
    </message>
    <message>
        <source>Pray!</source>
        <translation>祈祷吧!</translation>
    </message>
</context>
<context>
    <name>TfrmHistory</name>
    <message>
        <source>Extraction history</source>
        <translation>提取历史</translation>
    </message>
    <message>
        <source>&amp;Runs, newest first:</source>
        <translation>运行记录（最新的在前）(&amp;R):</translation>
    </message>
    <message>
        <source>Only failed or aborted runs</source>
        <translation>只显示失败或中止的运行</translation>
    </message>
    <message>
        <source>R&amp;efresh</source>
        <translation>刷新(&amp;E)</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>Source or output</source>
        <translation>源文件或输出文件</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>&amp;Open folder</source>
        <translation>打开文件夹(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>关闭(&amp;C)</translation>
    </message>
    <message>
        <source>No runs recorded yet.</source>
        <translation>还没有记录任何运行。</translation>
    </message>
    <message>
        <source>Runs shown: %1. Double-click an output to open its folder.</source>
        <translation>显示 %1 次运行。双击输出文件可打开它所在的文件夹。</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Vessora</source>
        <translation>Vessora 汉化版</translation>
    </message>
    <message>
        <source>Input file:</source>
        <translation>输入文件:</translation>
    </message>
    <message>
        <source>Output folder:</source>
        <translation>输出目录:</translation>
    </message>
    <message>
        <source>Tracks:</source>
        <translation>轨道:</translation>
    </message>
    <message>
        <source>Choose input file</source>
        <translation>选择输入文件</translation>
    </message>
    <message>
        <source>Choose output folder</source>
        <translation>选择输出目录</translation>
    </message>
    <message>
        <source>Extract the checked items (Enter)</source>
        <translation>提取已选项目 (Enter)</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>提取</translation>
    </message>
    <message>
        <source>Output to source folder</source>
        <translation>输出至来源目录</translation>
    </message>
    <message>
        <source>Track list (Ctrl + # toggles a track)</source>
        <translation>轨道列表 (按Ctrl + #切换轨道)</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>关于...</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Abort the extraction (Esc)</source>
        <translation>中止提取 (Esc)</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>Uncheck all</source>
        <translation>全不选</translation>
    </message>
    <message>
        <source>Check all</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Chapter format:</source>
        <translation>章节格式:</translation>
    </message>
    <message>
        <source>Chapter format</source>
        <translation>章节格式</translation>
    </message>
    <message>
        <source>Open the file to process</source>
        <translation>打开需处理的文件</translation>
    </message>
    <message>
        <source>Choose the output folder</source>
        <translation>选择保存目录</translation>
    </message>
    <message>
        <source>Check all tracks</source>
        <translation>全选轨道</translation>
    </message>
    <message>
        <source>Uncheck all tracks</source>
        <translation>不选轨道</translation>
    </message>
    <message>
        <source>&amp;Batch extraction...</source>
        <translation>批量提取(&amp;B)...</translation>
    </message>
    <message>
        <source>Open the current file in the batch window (Ctrl+B)</source>
        <translation>在批量提取窗口中打开当前文件 (Ctrl+B)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>跳过</translation>
    </message>
    <message>
        <source>Files exist</source>
        <translation>文件已存在</translation>
    </message>
    <message>
        <source>These files exist already; the extraction would replace them:

%1

Replace them?</source>
        <translation>以下文件已存在，提取将覆盖它们：

%1

是否覆盖？</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>覆盖</translation>
    </message>
    <message>
        <source>Please run the program from the &quot;MKVToolNix&quot; folder!

If you do not have &quot;MKVToolNix&quot;, click &quot;OK&quot; to download it from:
</source>
        <translation>请将程序放在&quot;Mkvtoolnix&quot;的目录中运行!

如果没有&quot;Mkvtoolnix&quot;程序，请点击 &quot;确定&quot; 从以下网站下载:
</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;folder&quot;&gt;Open the output folder&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;folder&quot;&gt;打开输出目录&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Open the output folder</source>
        <translation>打开输出目录</translation>
    </message>
    <message>
        <source>Extraction progress</source>
        <translation>提取进度</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;%1&quot;&gt;Visit the project&apos;s website&lt;/a&gt;&amp;nbsp;&amp;nbsp;</source>
        <translation>&lt;a href=&quot;%1&quot;&gt;进入官方网站&lt;/a&gt;&amp;nbsp;&amp;nbsp;</translation>
    </message>
    <message>
        <source>Visit the project&apos;s website</source>
        <translation>进入官方网站</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The extraction will be aborted. Quit the program now?</source>
        <translation>提取过程将被中止，是否立即中止程序？</translation>
    </message>
    <message>
        <source>Error opening the file.</source>
        <translation>打开文件时出错.</translation>
    </message>
    <message>
        <source>Reading the file information...</source>
        <translation>正在读取文件信息...</translation>
    </message>
    <message>
        <source>Only Matroska files are supported!</source>
        <translation>仅支持 matroska 类型文件!</translation>
    </message>
    <message>
        <source>Choose the output folder:</source>
        <translation>选择输出路径:</translation>
    </message>
    <message>
        <source>Check the tracks:</source>
        <translation>检查轨道：</translation>
    </message>
    <message>
        <source>No item is checked in the track list!</source>
        <translation>轨道列表中无提取项目!</translation>
    </message>
    <message>
        <source>All output files exist already; nothing to extract.</source>
        <translation>输出文件均已存在，无需提取。</translation>
    </message>
    <message>
        <source>[click Resume to continue]</source>
        <translation>[点击恢复继续]</translation>
    </message>
    <message>
        <source>Extracting %1: %2% %3</source>
        <translation>提取 %1: %2% %3</translation>
    </message>
    <message>
        <source> %1 incomplete output files were removed.</source>
        <translation> 已删除 %1 个不完整的输出文件。</translation>
    </message>
    <message>
        <source>Aborted.</source>
        <translation>中止.</translation>
    </message>
    <message>
        <source>No commands to process!</source>
        <translation>没有处理命令!</translation>
    </message>
    <message>
        <source>rem The command lines below are for a .bat batch file (not for the command prompt)</source>
        <translation>rem 以下命令行用于 .bat 批处理文件 (不适用于命令提示符)</translation>
    </message>
    <message>
        <source>About</source>
        <translation>概 要...</translation>
    </message>
    <message>
        <source>Sorry, the settings file could not be saved.</source>
        <translation>无法保存设置的 ini-文件, 抱歉.</translation>
    </message>
    <message>
        <source>Text subtitles (SRT, ASS, SSA, WebVTT) are written without the byte order mark (EF BB BF) that mkvextract puts at their start; some players and editors show it as stray characters.</source>
        <translation>文本字幕（SRT、ASS、SSA、WebVTT）写出时去掉 mkvextract 在开头写入的字节顺序标记（EF BB BF）；有些播放器和编辑器会把它显示为乱码。</translation>
    </message>
    <message>
        <source>Subtitles without byte order mark</source>
        <translation>字幕不带字节顺序标记</translation>
    </message>
    <message>
        <source>Each checked track goes into a Matroska file of its own (.mkv for video, .mka for audio, .mks for subtitles), made by mkvmerge with its language, name and flags, instead of the raw stream mkvextract writes.</source>
        <translation>每个勾选的轨道各存为一个 Matroska 文件（视频 .mkv、音频 .mka、字幕 .mks），由 mkvmerge 生成并保留其语言、名称和标记，而不是 mkvextract 写出的原始流。</translation>
    </message>
    <message>
        <source>Tracks as Matroska files</source>
        <translation>轨道存为 Matroska 文件</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Starting the extraction...</source>
        <translation>提取队列等候...</translation>
    </message>
    <message>
        <source>Show the command lines of the extraction without running them</source>
        <translation>显示提取将执行的命令行（不运行）</translation>
    </message>
    <message>
        <source>Preview...</source>
        <translation>批处理?...</translation>
    </message>
    <message>
        <source>Every checked subtitle track is written as an SRT text file, which every player and media server reads: image subtitles (PGS, VobSub) are read by OCR in the track&apos;s language, ASS, SSA and WebVTT are converted.</source>
        <translation>每条勾选的字幕轨道都写成 SRT 文本文件，所有播放器和媒体服务器都能读取：图像字幕（PGS、VobSub）按轨道的语言用 OCR 识别，ASS、SSA 和 WebVTT 直接转换。</translation>
    </message>
    <message>
        <source>Subtitles as SRT</source>
        <translation>字幕转为 SRT</translation>
    </message>
    <message>
        <source>Extraction &amp;history...</source>
        <translation>提取历史(&amp;H)...</translation>
    </message>
    <message>
        <source>The runs of both programs and the files each wrote (Ctrl+H)</source>
        <translation>两个程序的运行记录及每次写出的文件 (Ctrl+H)</translation>
    </message>
    <message>
        <source>OCR: %1% %2</source>
        <translation>OCR：%1% %2</translation>
    </message>
    <message>
        <source>Converting subtitles to SRT: %1% %2</source>
        <translation>正在将字幕转换为 SRT：%1% %2</translation>
    </message>
</context>
<context>
    <name>TfrmTextView</name>
    <message>
        <source>Commands run to extract the tracks:</source>
        <translation>提取轨道时执行的命令:</translation>
    </message>
    <message>
        <source>Copy and close</source>
        <translation>复制并关闭</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
</TS>
