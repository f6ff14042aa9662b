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
        <source>Selection rules (an item is extracted when any rule selects it; a rule selects it when all its conditions hold)</source>
        <translation>选择规则 (任一规则选中即提取; 一条规则内的条件须同时满足)</translation>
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
        <translation>时间码</translation>
    </message>
    <message>
        <source>Cue sheet</source>
        <translation>提示表</translation>
    </message>
    <message>
        <source>Chapters and tags as a cue sheet</source>
        <translation>提示表 (cue sheet)</translation>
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
        <translation>勾选要提取的语言 (列出文件中出现的语言); 都不勾选: 不限语言</translation>
    </message>
    <message>
        <source>&amp;Codec prefixes:</source>
        <translation>编码前缀(&amp;C):</translation>
    </message>
    <message>
        <source>Codec prefixes</source>
        <translation>编码前缀</translation>
    </message>
    <message>
        <source>e.g. S_TEXT/, A_AAC (separate several with commas)</source>
        <translation>如 S_TEXT/, A_AAC (多个用逗号分隔)</translation>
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
        <translation>轨道名称须包含的词 (以空格分隔)</translation>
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
        <source>{name} file name, {track} item number, {id} tool ID, {lang} language, {bcp47} BCP 47 language, {type} type, {codec} codec, {title} track name, {forced} forced, {default} default, {ext} extension; / makes a subfolder</source>
        <translation>{name} 文件名, {track} 项目编号, {id} 工具编号, {lang} 语言, {bcp47} BCP 47 语言, {type} 类型, {codec} 编码, {title} 轨道名称, {forced} 强制, {default} 默认, {ext} 扩展名; / 表示子文件夹</translation>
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
        <source>{name} {track} {id} {lang} {bcp47} {type} {codec} {title} {forced} {default} {ext}, / makes a subfolder</source>
        <translation>{name} {track} {id} {lang} {bcp47} {type} {codec} {title} {forced} {default} {ext}, / 表示子文件夹</translation>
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
        <source>Batch...</source>
        <translation>批处理?...</translation>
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
