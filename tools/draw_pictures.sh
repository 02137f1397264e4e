#!/bin/sh
# Draws the air-conditioner pictures and the usage-instruction cards into
# res/images: the exhaust fan running (147, animated) and stopped (148), the
# instruction cards of the usage-instructions viewer (196, 203..206, 211, 212)
# and its paging icons (200 next, 201 previous).
# Needs ImageMagick 6 (convert) and the font "Noto Sans CJK SC" (fonts-noto-cjk).
set -eu
cd "$(dirname "$0")/../res/images"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

FONT=Noto-Sans-CJK-SC
BOLD=Noto-Sans-CJK-SC-Bold
# No time stamps in the files, so a re-run gives the same bytes.
OUT="-strip -depth 8 -define png:exclude-chunks=date,time"

# --- exhaust fan, 30 x 30 ------------------------------------------------
# fan ANGLE BLADE_COLOUR BLADE_EDGE FILE
fan() {
    convert -size 30x30 xc:'#f0f0f0' \
        -fill '#dde5ee' -stroke '#44546a' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 29.5,29.5 5,5' \
        -fill white -draw 'circle 15,15 15,2.5' \
        -fill "$2" -stroke "$3" \
        -draw "translate 15,15 rotate $1 ellipse 0,-6.5 3.2,5.5 0,360" \
        -draw "translate 15,15 rotate $(($1 + 90)) ellipse 0,-6.5 3.2,5.5 0,360" \
        -draw "translate 15,15 rotate $(($1 + 180)) ellipse 0,-6.5 3.2,5.5 0,360" \
        -draw "translate 15,15 rotate $(($1 + 270)) ellipse 0,-6.5 3.2,5.5 0,360" \
        -fill '#44546a' -stroke none -draw 'circle 15,15 15,12.5' \
        $OUT "$4"
}
# Running: blue blades turning by 45 degrees a frame.
fan 0 '#2f86de' '#0b4a8a' "$tmp/run0.png"
fan 45 '#2f86de' '#0b4a8a' "$tmp/run1.png"
convert -delay 12 -loop 0 "$tmp/run0.png" "$tmp/run1.png" -strip 147.gif
# Stopped: the same fan with grey blades and a red stop bar.
fan 0 '#9a9a9a' '#5c5c5c' "$tmp/stop.png"
convert "$tmp/stop.png" -stroke '#d22' -strokewidth 2.5 -draw 'line 5,25 25,5' $OUT 148.png

# --- instruction cards, the size of the viewer's picture control -----------
W=358
H=210

# card TITLE FILE: white card with a blue title bar.
card() {
    convert -size ${W}x${H} xc:white \
        -fill none -stroke '#7f8fa6' -draw "rectangle 0,0 $((W - 1)),$((H - 1))" \
        -fill '#1f5fa8' -stroke none -draw "rectangle 1,1 $((W - 2)),30" \
        -font $BOLD -pointsize 16 -fill white -gravity north -annotate +0+5 "$1" \
        -gravity northwest $OUT "$2"
}

# controller LEFT TOP FILE: the room controller with its air-conditioner port.
controller() {
    convert "$3" -gravity northwest \
        -fill '#eef3f8' -stroke '#34495e' -strokewidth 1.5 -draw "roundrectangle $1,$2 $(($1 + 76)),$(($2 + 62)) 6,6" \
        -fill '#34495e' -stroke none -font $BOLD -pointsize 14 -annotate +$(($1 + 24))+$(($2 + 16)) '主机' \
        -fill '#2ecc71' -draw "circle $(($1 + 12)),$(($2 + 48)) $(($1 + 15)),$(($2 + 48))" \
        -fill '#f39c12' -draw "circle $(($1 + 24)),$(($2 + 48)) $(($1 + 27)),$(($2 + 48))" \
        -fill '#555' -draw "rectangle $(($1 + 68)),$(($2 + 24)) $(($1 + 78)),$(($2 + 38))" \
        -font $FONT -pointsize 10 -fill '#34495e' -annotate +$(($1 + 32))+$(($2 + 40)) '空调口' \
        $OUT "$3"
}

# aircon LEFT TOP LABEL FILE: an indoor unit with its receiver window.
aircon() {
    convert "$4" -gravity northwest \
        -fill '#f7f7f7' -stroke '#555' -strokewidth 1.5 -draw "roundrectangle $1,$2 $(($1 + 96)),$(($2 + 44)) 8,8" \
        -stroke '#999' -strokewidth 1 \
        -draw "line $(($1 + 8)),$(($2 + 36)) $(($1 + 88)),$(($2 + 36))" \
        -draw "line $(($1 + 8)),$(($2 + 40)) $(($1 + 88)),$(($2 + 40))" \
        -fill '#333' -stroke none -draw "rectangle $(($1 + 4)),$(($2 + 20)) $(($1 + 12)),$(($2 + 27))" \
        -fill '#333' -font $BOLD -pointsize 12 -annotate +$(($1 + 22))+$(($2 + 8)) "$3" \
        $OUT "$4"
}

# ir_card TITLE BRAND MODE_ITEM FILE: an infrared adapter wired to the
# controller, its emitter facing the air conditioner's receiver window.
ir_card() {
    f="$4"
    card "$1" "$f"
    controller 14 46 "$f"
    aircon 248 54 "$2空调" "$f"
    convert "$f" -gravity northwest \
        -stroke '#222' -strokewidth 3 -draw 'line 92,77 132,77' \
        -fill '#fff1d6' -stroke '#b9770e' -strokewidth 1.5 -draw 'roundrectangle 132,62 202,92 5,5' \
        -fill '#7e5109' -stroke none -font $FONT -pointsize 11 -annotate +137+69 '红外适配器' \
        -stroke '#222' -strokewidth 2 -draw 'line 202,77 214,77' \
        -fill '#c0392b' -stroke none -draw 'circle 218,77 222,77' \
        -stroke '#e74c3c' -strokewidth 1.5 -fill none \
        -draw 'stroke-dasharray 4 3 line 224,77 250,78' \
        -draw 'stroke-dasharray 4 3 line 224,72 250,74' \
        -draw 'stroke-dasharray 4 3 line 224,82 250,82' \
        -fill '#c0392b' -stroke none -font $FONT -pointsize 10 -annotate +206+98 '红外发射头' \
        -fill '#222' -font $FONT -pointsize 12 \
        -annotate +16+128 '1. 红外适配器接到主机的空调口。' \
        -annotate +16+148 '2. 红外发射头对准空调的接收窗，中间不要遮挡。' \
        -annotate +16+168 "3. 空调编程页：风机类型选“分体式中央空调”，" \
        -annotate +30+186 "中央空调模式选“$3”，再点“读取参数”。" \
        $OUT "$f"
}

ir_card '美的红外使用说明' '美的' '2(美的红外)' 203.png
ir_card '奥克斯红外使用说明' '奥克斯' '3(奥克斯红外)' 204.png
ir_card '格力红外使用说明' '格力' '5(格力红外)' 205.png
ir_card '海尔红外使用说明' '海尔' '6(海尔红外)' 206.png
ir_card '约克红外使用说明' '约克' '7(约克红外)' 196.png

# 211: first card of the Gree wired-controller sets: the two-wire RS-485 line
# from the controller to the wired controller, which sits on the indoor unit.
card '格力手操器使用说明（1/2）' 211.png
controller 14 46 211.png
aircon 248 54 '格力空调' 211.png
convert 211.png -gravity northwest \
    -stroke '#1a5276' -strokewidth 2 -draw 'line 92,74 138,74' -draw 'line 92,80 138,80' \
    -fill '#1a5276' -stroke none -font $FONT -pointsize 10 -annotate +96+58 'RS485' \
    -annotate +98+86 'A  B' \
    -fill '#fdfefe' -stroke '#1a5276' -strokewidth 1.5 -draw 'roundrectangle 138,50 206,106 6,6' \
    -fill '#a9dfbf' -stroke '#1e8449' -strokewidth 1 -draw 'rectangle 148,58 196,76' \
    -fill '#1e8449' -stroke none -font $BOLD -pointsize 12 -annotate +160+60 '26℃' \
    -fill '#5d6d7e' -draw 'circle 156,92 160,92' -draw 'circle 172,92 176,92' -draw 'circle 188,92 192,92' \
    -fill '#1a5276' -font $FONT -pointsize 11 -annotate +149+108 '手操器' \
    -stroke '#1a5276' -strokewidth 2 -draw 'line 206,78 248,78' \
    -fill '#222' -stroke none -font $FONT -pointsize 12 \
    -annotate +16+138 '1. 主机空调口的 A、B 两线接手操器的 A、B 端子，' \
    -annotate +30+156 'A 接 A，B 接 B，不要接反。' \
    -annotate +16+176 '2. 手操器按原样接在空调室内机上，先给空调上电。' \
    $OUT 211.png

# 212: second card: choosing the mode on the air-conditioner page.
card '格力手操器使用说明（2/2）' 212.png
convert 212.png -gravity northwest \
    -fill '#f4f6f7' -stroke '#7f8c8d' -strokewidth 1 -draw 'rectangle 14,42 343,110' \
    -fill '#222' -stroke none -font $FONT -pointsize 12 -annotate +24+50 '风机类型:' \
    -fill white -stroke '#7f8c8d' -draw 'rectangle 98,48 220,66' \
    -fill '#222' -stroke none -annotate +104+50 '分体式中央空调' \
    -fill '#7f8c8d' -draw 'polygon 206,54 216,54 211,60' \
    -fill '#222' -annotate +24+80 '中央空调模式：' \
    -fill white -stroke '#7f8c8d' -draw 'rectangle 112,78 234,96' \
    -fill '#222' -stroke none -annotate +118+80 '格力对应型号' \
    -fill '#7f8c8d' -draw 'polygon 220,84 230,84 225,90' \
    -fill '#e8eef4' -stroke '#34495e' -draw 'roundrectangle 252,77 330,97 3,3' \
    -fill '#222' -stroke none -annotate +267+80 '读取参数' \
    -fill '#c0392b' -font $BOLD -pointsize 14 -annotate +226+44 '①' -annotate +238+74 '②' -annotate +332+74 '③' \
    -fill '#222' -font $FONT -pointsize 12 \
    -annotate +16+122 '① 风机类型选“分体式中央空调”。' \
    -annotate +16+142 '② 中央空调模式选手操器的型号：1(格力485)、' \
    -annotate +30+160 '8(格力XK27) 或 9(格力Z4535)。' \
    -annotate +16+180 '③ 点“读取参数”，读到的模式与所选相同即接好。' \
    $OUT 212.png

# --- paging icons, 32 x 32 -------------------------------------------------
# arrow POLYGON FILE: white arrow on a blue disc.
arrow() {
    convert -size 32x32 xc:none \
        -fill '#2a6fd6' -stroke '#174a96' -strokewidth 1 -draw 'circle 15.5,15.5 15.5,1' \
        -fill white -stroke none -draw "polygon $1" \
        $OUT "$2"
}
arrow '8,13 16,13 16,7 25,16 16,25 16,19 8,19' 200.png   # next
arrow '23,13 15,13 15,7 6,16 15,25 15,19 23,19' 201.png  # previous
